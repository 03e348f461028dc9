#pragma once

#include <string_view>

namespace lumio {

class SecurityContext;
struct URLRequest;

// The rules that keep content from navigating where its sandbox may not, or from running script in
// the page that hosts it. This player's host knows no hosting page, and its allowScriptAccess is
// unset (it counts as "sameDomain"); its allowNetworking mode is the security host's.

// The empty text and, ignoring case, "_self", "_parent" and "_top".
[[nodiscard]] bool isSameWindowTarget(std::string_view window);
// Whether the context may navigate to the URL (resolved against it): by the context's sandbox and
// whether the navigation is user-initiated, any URL, or only some schemes, or none.
[[nodiscard]] bool isNavigationAllowed(std::string_view url, const SecurityContext* context, bool userInitiated);
// Whether the context may run script in the hosting page (sameWindow: by navigating a window of the
// page rather than evaluating a scripting URL). No context: no; privileged content: yes; content
// whose allowNetworking mode is not "all": no; local-trusted content: yes; otherwise, with no page
// known, yes for a same-window target or content that is not local-with-file.
[[nodiscard]] bool mayScriptPage(const SecurityContext* context, bool sameWindow);
// Whether the context may send the host the named command (the text after "QSCommand:"): the
// commands "allowscale", "exec", "quit", "fullscreen" and "trapAllKeys", spelt exactly so, are free;
// any other needs the page-scripting permission (mayScriptPage, not by a same-window navigation).
[[nodiscard]] bool mayRunHostCommand(std::string_view command, const SecurityContext* context);
// Whether the request's sender may have it go to a browser window (or, for a host command URL, to
// the host): the URL rules of a navigation first, then the host command rules, the page-scripting
// rules of a scripting URL and the navigation rules of the sender's sandbox; last, a sender that is
// not privileged navigates only while its allowNetworking mode is "all".
[[nodiscard]] bool mayNavigate(const URLRequest& request, bool multipart);
// Whether the request's sender may load a movie into a level from its URL (the empty URL unloads the
// level): the URL rules of a movie load.
[[nodiscard]] bool mayLoadIntoLevel(const URLRequest& request, bool multipart);
// The name of the player's allowScriptAccess mode (the empty text: unset).
[[nodiscard]] const char* allowScriptAccessName();

}  // namespace lumio
