#pragma once

// The whole toolkit: free functions whose first argument is what they work on.
#include "sdk/extensions/AppearanceExtensions.h"
#include "sdk/extensions/CallbackExtensions.h"
#include "sdk/extensions/CollectionExtensions.h"
#include "sdk/extensions/DiagnosticExtensions.h"
#include "sdk/extensions/HierarchyExtensions.h"
#include "sdk/extensions/TransformExtensions.h"
#include "sdk/extensions/ValueExtensions.h"
