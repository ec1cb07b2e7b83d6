// The pictures a new component gets when the user loads none: the default icon and a plain body.
#pragma once

#include "library/LibComponent.h"

// The default palette icon, 24 x 24: a small gate outline on white.
TBmpPicture DefaultIcon();
// A body picture of `width` x `height`: a white box with a dark outline.
TBmpPicture DefaultBody(int width, int height);
