#pragma once

namespace lapline {

class Painter2D;
class RenderSystem;
class World;

// Draws every active canvas of the world, lowest sortingOrder first (later in the hierarchy
// on top among equals), each element laid out by ui_layout::screenRect and turned by its
// transform: images (a sprite tinted by its colour, a plain rectangle without one), buttons
// (their image darkened while held, faded while not interactable; a plain plate when they
// are laid out but have none), sliders laid out without images of their own, and text labels
// over them.
void drawCanvases(World& world, Painter2D& painter);

// Adds drawCanvases as a screen layer of the render system.
void addUiLayer(RenderSystem& renderSystem);

}  // namespace lapline
