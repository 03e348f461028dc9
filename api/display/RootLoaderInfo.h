#pragma once

namespace lumio {
class ScriptPlayer;
}

namespace vexcore {

class DisplayObjectObject;
class LoaderInfoObject;
class LoaderObject;

// What describes the movie a timeline root plays: the movie itself, the Loader a loaded movie's root
// sits under, and the LoaderInfo read as the root's loaderInfo. The display natives and the
// uncaught-error route share these, so that both find the same objects.

// The movie whose timeline plays the root, or null.
[[nodiscard]] lumio::ScriptPlayer* movieOfRoot(const DisplayObjectObject& root);
// The Loader whose node holds a loaded movie's root; null for a movie no Loader loaded.
[[nodiscard]] LoaderObject* loaderOfRoot(const DisplayObjectObject& root);
// The root's LoaderInfo when there is one: the Loader's contentLoaderInfo for a loaded movie, else
// the LoaderInfo the root made on its first loaderInfo read (null before that read).
[[nodiscard]] LoaderInfoObject* existingLoaderInfoOfRoot(const DisplayObjectObject& root);

}  // namespace vexcore
