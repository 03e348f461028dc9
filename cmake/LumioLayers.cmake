# The layers of the build. Every library lies in an area, the first folder of its path; the areas
# have ranks, lowest first, and a library may depend only on libraries of its own area or of areas
# below it (lumio_check_ranks, run at configure time). The VM depends on nothing of ours but the
# platform; the base helpers use the VM's strings; the renderers sit below the display tree that
# walks into them.
set(LUMIO_AREA_RANKS platform vm base render display text media net services player api shell game tools)

# The dependencies that still point up, "LIBRARY -> DEPENDENCY: why". They are link edges only: they
# do not count for cycles, and the include check lets the library include the dependency's folders.
set(LUMIO_LAYER_EXCEPTIONS
  "platform_host -> vm_core: the host's clipboard and game controllers convert text with the VM's UTF-8 and UTF-16 converters"
  "display_render_gpu -> player_movie: the GPU walk draws a movie's characters: their records, meshes, bitmaps and static text"
  "media_sound -> player_core: a player's sound state and the timeline sound mixer run on the player's clock and volume"
  "media_sound -> player_movie: the timeline sounds play the movie layer's sound frames and mixer records"
  "media_video -> player_movie: embedded video decodes the movie layer's video characters"
  "net_connection -> player_core: a connection's streams run on their player's clock and heap"
  "net_security -> player_core: navigation rules and the net context read the player's request and media components"
  "services_filesystem -> player_core: asynchronous file operations and the library caches run on the player's operation queue and settings"
  "services_filesystem -> player_vm: file operations report to the VM instance of the player that asked"
  "services_extensions -> player_core: extension contexts post their events through the player's message queue"
  "services_extensions -> player_vm: the extension interface's calls run in the caller's toplevel"
  "services_extensions -> api: the extension interface reads and writes ExtensionContext and BitmapData objects"
  "services_sql -> player_vm: database operations pin the script objects they answer until the player's VM takes the result"
  "player_vm -> api: the VM instance makes the display objects of a movie's timeline and the event and loader objects of its movies"
  "player_view -> api: the view hands pointer, key and touch input to the stage's display and event objects"
)

