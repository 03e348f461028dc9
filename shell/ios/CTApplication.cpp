#include "shell/ios/CTApplication.h"

namespace ios {

CTApplication& CTApplication::shared() {
    static CTApplication application;
    return application;
}

}  // namespace ios
