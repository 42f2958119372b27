#pragma once
// The view/model framework: the application, view and model bases and their registry.
#include "packages/mvc/AppBase.h"
#include "packages/mvc/ModelBase.h"
#include "packages/mvc/MvcRegistry.h"
#include "packages/mvc/ViewBase.h"
