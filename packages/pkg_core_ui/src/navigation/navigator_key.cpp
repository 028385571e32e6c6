#include "pkg_core_ui/src/navigation/navigator_key.h"

NavigatorKey& navigatorKey() {
    static NavigatorKey key;
    return key;
}
