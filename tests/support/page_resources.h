#pragma once
// The style sheet and the two icons every page folder gets, as the front ends
// hand them to the generator.

#include "platform/picture.h"
#include "platform/string_list.h"
#include "resources/icons.h"
#include "resources/stylesheet.h"

namespace test_support {

struct PageResources {
    platform::Picture dirIcon{resources::folderIconBmp()};
    platform::Picture fileIcon{resources::fileIconBmp()};
    platform::StringList css{resources::styleSheetLines()};
};

} // namespace test_support
