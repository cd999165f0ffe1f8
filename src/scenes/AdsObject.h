#pragma once

namespace lapline {

class SceneObject;
class World;

// The ads object: the facade beside the mediation component, built inactive for the
// cross-promotion start-up to activate once the ad-unit identifiers are stored. It is a
// root marked to survive scene loads, so the facade and its ads stay reachable from the
// menu and every level for the rest of the run. Building it also connects the placements'
// hooks to the facade's instance.
SceneObject& buildAdsObject(World& world);

// The cross-promotion manager's components on the start scene's consent-gated object, and
// the ads object it activates once the identifiers are stored.
void addCrossPromotionAndAds(World& world, SceneObject& quillManager);

// The race's and the menus' way to the facade: each call asks for `AdsManager::instance`
// again and skips its ad while there is none.
void connectAdPlacements();

}  // namespace lapline
