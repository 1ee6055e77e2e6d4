#pragma once

// The whole view toolkit.
#include "ui/Animator.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/ScrollView.h"
#include "ui/Screen.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
