/*
 * Holds the process's single web view factory, null until installed; a later install replaces it.
 */
#include "api/media/PlatformWebView.h"

namespace lumio {

namespace {
WebViewFactory installedWebViewFactory = nullptr;
}  // namespace

void installWebViewFactory(WebViewFactory factory) { installedWebViewFactory = factory; }

WebViewFactory webViewFactory() { return installedWebViewFactory; }

}  // namespace lumio
