#!/usr/bin/env bash
# Set up, build and run the project on Debian 12.
#   ./build.sh run    install what is missing, build, run the main job
#   ./build.sh test   install what is missing, build, run every test
#   ./build.sh sanitize [address|undefined|thread]
#                     install what is missing, build into build-<sanitizer>/ with that sanitizer
#                     (address: AddressSanitizer with UBSan, the default) and run the suites under it
#                     (thread: the threaded suites only); slow, never part of CI
set -euo pipefail
cd "$(dirname "$0")"

# Debian packages, in two sets; only the missing ones are installed. `./build.sh run` installs the
# first, what building and running the player needs (with the tests and benchmarks left out of the
# build, CMake's configure step asks for nothing more); `./build.sh test` installs both.
run_packages=(
  cmake ninja-build g++ ccache mold pkg-config
  libpcre2-dev libssl-dev ca-certificates
  # The cookie jar (platform/os/CookieJar): the public suffix list, which names the domains a cookie
  # may not be set for.
  libpsl-dev publicsuffix
  libicu-dev libsdl2-dev
  zlib1g-dev liblzma-dev tzdata
  # The movie composer (tools/lmvc): manifests, images, fonts.
  nlohmann-json3-dev libpng-dev libjpeg-dev libfreetype-dev
  # The device fonts: installed fonts looked up by name (fontconfig), and the stand-ins of the mobile
  # OS's Chinese, Japanese and Korean fonts.
  libfontconfig-dev fonts-noto-cjk
  # The device fonts' other stand-ins (platform/host/SystemFonts): Liberation for the sans, serif and
  # typewriter families (a text field's default font among them), DejaVu and Noto for the rest.
  fonts-liberation2 fonts-dejavu-core fonts-noto-core
  # The headless host: Info.plist reading, and EGL with OpenGL ES on Mesa (surfaceless, pbuffers).
  libplist-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  # The SQL engine under the database service (services/sql/engine); its shell is a test-only oracle
  # that writes and reads databases beside ours.
  libsqlite3-dev
  # The JPEG XR codec the bitmap decoders call.
  libjxr-dev
  # The MPEG audio decoder under the MP3 sounds (media/codecs).
  libmad0-dev
  # The Speex speech codec under the Speex sounds and the microphone (media/codecs), and its
  # preprocessor.
  libspeex-dev libspeexdsp-dev
)

test_packages=(
  # Test- and benchmark-only: GoogleTest and Google Benchmark; the benchmarks' reference collector
  # (bdw-gc) and XML parser (libxml2).
  libgtest-dev libgmock-dev libbenchmark-dev libgc-dev libxml2-dev
  # Test-only: the TLS tests' certificates (the openssl command).
  openssl
  # Benchmark-only: the other interpreters the interpreter benchmark (bench/interp_bench) embeds.
  duktape-dev libmujs-dev
  # Benchmark-only: the third interpreter the interpreter benchmark (bench/interp_bench) embeds.
  liblua5.4-dev
  # Test- and benchmark-only: Node.js, whose EventTarget the event dispatch benchmark (bench/events_bench)
  # runs, which runs the script libraries' benchmarks transliterated by bench/ls_to_js (and that
  # transliteration's tests), and Lua 5.4's interpreter, which with Node runs the other versions of the
  # whole-program suite (bench/programs).
  nodejs lua5.4
  # Test-only oracles (header-only, never linked into the player): 4x4 inversion and decomposition.
  libeigen3-dev libglm-dev
  # Test-only: the movie composer's fixtures and oracles (images, tones, fonts, decoders).
  imagemagick sox lame mpg123 libjpeg-turbo-progs
  # Test-only oracles of the CPU rasteriser (paths, gradients, bitmaps, blend operators).
  libcairo2-dev libpixman-1-dev
  # Test-only: apitrace, whose trace of a scene graph movie counts its GL draw calls beside the
  # painter's own count; Pillow, which draws the image tests' texture atlas.
  apitrace python3-pil
  # Test- and benchmark-only: libswscale, the reference YUV to RGB conversion of the software video planes.
  libswscale-dev
  # Test-only: the font engine's oracles (FreeType on these fonts and on the device fonts' stand-ins,
  # ICU's line breaking against the Unicode line-break test file) and its benchmark's reference shaper.
  fonts-freefont-otf unicode-data libharfbuzz-dev
  # Test-only: hb-view, which draws the oracle of the composed text-line drawing tests.
  libharfbuzz-bin
  # Test-only: builds fonts the device font tests refuse (no outlines).
  python3-fonttools
  # Test-only: ICU from Python, which writes the expected output of the date and number formatter tests.
  python3-icu
  # Benchmark-only: Pango, the reference layout of the text composer's page benchmark and of the
  # text field layout benchmark.
  libpango1.0-dev
  # Test-only: the GL device's reference validator of its OpenGL ES programs (glslangValidator) and
  # the tracer that counts its GL calls independently of its dispatch table.
  glslang-tools apitrace
  # Test-only: the GL display renderer's reference tessellator (GLU) for mesh areas.
  libglu1-mesa-dev
  # Test-only: the headless host's oracles (Python's plistlib writes Info.plist files, wave reads WAV files),
  # and the movie loader's fixtures recompressed with zlib and lzma independently of the composer.
  python3
  # Benchmark-only: the reference decompressors the movie loader's benchmark runs (zlib-flate, xz).
  qpdf xz-utils
  # Test-only: the SQL engine's oracle, the shell of SQLite (see libsqlite3-dev above).
  sqlite3
  # Test-only: AES in Python, which decrypts the encrypted databases' pages independently of the codec.
  python3-cryptography
  # Test-only: the sound tests' WAV checks against mpg123's and sox's references.
  python3-numpy
  # Test-only: Shapely (over GEOS), the oracle of the physics library's polygon queries, decompositions,
  # simplification and cuts and of its shapes' areas, centroids and ring verdicts; numpy checks their
  # in-circle and orientation predicates.
  python3-shapely
  # Test-only: networkx, whose A* lengths the walk-path solver's routes on random networks must equal.
  python3-networkx
  # Test- and benchmark-only: Box2D, whose polygon set-up and mass data a small test program and the
  # shapes benchmark run (never linked into the player).
  libbox2d-dev
  # Test-only: Chipmunk, the second engine the physics step's scenes are judged against beside Box2D
  # (tests/libs/physics/oracle).
  libchipmunk-dev
  # Benchmark-only: CGAL's convex partition and GEOS's constrained Delaunay triangulation, beside the
  # physics library's decompositions (bench/physics/polygons).
  libcgal-dev libgeos-dev
  # Test-only: speech the voice-processing output's tests play (media/microphone).
  espeak-ng
  # Test-only: Pillow draws the synthetic cameras' test pattern the camera tests compare frames with.
  python3-pil
  # Benchmark-only: the reference MP3 decoder of the sound benchmark.
  libmpg123-dev
  # Test-only: MPEG Layer II files for the MP3 decoder's tests (media/codecs).
  twolame
  # Test-only: the reference Nellymoser encoder and decoder of the voice codec tests (media/codecs).
  ffmpeg
  # Benchmark-only: libavcodec, the voice codec benchmark's reference Nellymoser and ADPCM codecs.
  libavcodec-dev
  # Benchmark-only: libavformat, the reference MP4 demuxer of the MP4 indexing benchmark.
  libavformat-dev
  # Benchmark-only: SoundTouch, the time stretcher benchmark's reference (bench/TimeStretchBench).
  libsoundtouch-dev
  # Test-only: libsquish, the reference DXT decoder of the block decoders' tests and benchmark, and
  # the DXT encoder of zudpack, the ZUD fixture generator.
  libsquish-dev
  # Benchmark-only: giflib, the reference GIF decoder of the image decoding benchmark.
  libgif-dev
  # Test-only: lists the chunks of the files the PNG writer makes.
  pngcheck
  # Benchmark-only: liburiparser, the reference URL parser and resolver of the URL benchmark.
  liburiparser-dev
  # Test-only: JxrDecApp decodes what BitmapData.encode writes as JPEG XR.
  libjxr-tools
  # Test-only: libyuv's YCbCr to RGB conversions, an oracle and the benchmark reference of the video
  # decoders' frame conversion (media/video); its ARGB copy and mirror, the camera frame copy
  # benchmark's reference.
  libyuv-dev
  # Test-only: a virtual X server for the windowed host's run on SDL's X11 driver.
  xvfb
  # Test-only: curl, the independent HTTP client whose exchanges with the loopback servers the URL
  # stream's are compared with (tests/player/vm/UrlStreamExchangeTest.cpp).
  curl
)

# Installs the packages named that are missing.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# A setting of build/'s CMake cache, empty when the cache or the setting is missing.
cache_value() {
  sed -n "s/^$1:[A-Z]*=//p" build/CMakeCache.txt 2>/dev/null
}

# Configures build/ with the settings given (NAME=VALUE), but only when it has no build files yet or
# its cache holds another value for one of them: a configure step is most of a build that has nothing
# to do, and Ninja re-runs CMake by itself when a CMake file changes.
# The benchmarks are left out: neither job runs them, and they are a tenth of a cold build. Build
# them with `cmake -S . -B build -DLUMIO_BUILD_BENCH=ON && cmake --build build`.
build() {
  local settings=(CMAKE_BUILD_TYPE=Release LUMIO_BUILD_BENCH=OFF "$@") configure=0
  [ -f build/build.ninja ] && [ -f build/CMakeCache.txt ] || configure=1
  for setting in "${settings[@]}"; do
    [ "$(cache_value "${setting%%=*}")" = "${setting#*=}" ] || configure=1
  done
  if ((configure)); then
    cmake -S . -B build -G Ninja "${settings[@]/#/-D}"
  fi
  cmake --build build
}

# A sanitizer build in its own folder, and the suites run under it. Every report stops its test with
# a status no test expects (script tests accept 1, an uncaught script error).
sanitize() {
  local sanitizer=${1:-address}
  local option
  case "$sanitizer" in
    address) option="address;undefined" ;;
    undefined) option="undefined" ;;
    thread) option="thread" ;;
    *)
      echo "usage: $0 sanitize [address|undefined|thread]" >&2
      exit 2
      ;;
  esac
  local dir="build-$sanitizer"
  local jobs=${JOBS:-$(nproc)}
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86"
  if [ "$sanitizer" = thread ]; then
    sanitize_threads "$dir" "$jobs"
    return
  fi
  # The address pass leaves out UBSan's alignment and null checks: they sit at nearly every memory
  # access, and their records were most of a test program's 0.3 GB (a player library's objects 2.3
  # times smaller without them), more than the disk holds over a hundred programs. ASan stops on a
  # null access itself; `undefined` keeps both checks, and the fuzz targets run with them.
  local leave_out=""
  [ "$sanitizer" = address ] && leave_out="alignment;null"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIO_BUILD_BENCH=OFF "-DLUMIO_SANITIZE=$option" \
    "-DLUMIO_SANITIZE_LEAVE_OUT=$leave_out"
  cmake --build "$dir" -j "$jobs"
  # Stack frames stay on the real stack: the collector scans it for pointers conservatively, and
  # would miss objects referenced only from frames moved to the heap. An allocation too large to
  # make answers null, as the system allocator does, so that the out-of-memory paths run. Leaks
  # inside the libraries we call are suppressed by name. The runtime's records of the dynamic TLS
  # blocks that __tls_get_addr hands out are left off: GCC 12's now and then records one of Mesa's
  # (the GL driver the players load) on the main thread as a range from 0x1fd5 to 0x18000030d7, and
  # the leak check at exit crashes scanning it ("Tracer caught signal 11"; a third of the runs of a
  # headless player on a busy machine). No block of ours is there: our thread-locals are in the
  # programs' static TLS, which is still scanned.
  export ASAN_OPTIONS="exitcode=86:detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=1:allocator_may_return_null=1:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan_suppressions.txt"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# The threaded suites under ThreadSanitizer: the unit suites whose code runs on several threads, the
# worker script tests (interpreted only: the compiled script tests' shared runner, every script test
# compiled, is left out, and the compiled workers are checked by lsbuild_tests), the player's worker
# group and worker movie, and the GL device's suite (video frames written by decoder threads).
sanitize_threads() {
  local dir=$1 jobs=$2
  local suites=(platform_system_tests vm_workers_tests media_tests services_filesystem_tests services_sql_tests lsbuild_tests)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIO_BUILD_BENCH=OFF -DLUMIO_SANITIZE=thread \
    -DLUMIO_SCRIPT_AOT_TESTS=OFF
  local blocks
  mapfile -t blocks < <(ninja -C "$dir" -t targets all | grep -o '^script_workers_[a-z_]*_block' | sort -u)
  cmake --build "$dir" -j "$jobs" --target "${suites[@]}" player_vm_tests lsrun lumio player_vm_worker_events_movie \
    render_gpu_gl_tests "${blocks[@]}"
  export TSAN_OPTIONS="halt_on_error=1:exitcode=86"
  local labels
  labels=$(IFS='|'; echo "${suites[*]}")
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L "^($labels)\$"
  # The worker movie's player draws through the GL device, whose llvmpipe threads are left off as in
  # the GL suite below.
  LP_NUM_THREADS=0 ctest --test-dir "$dir" --output-on-failure -j "$jobs" \
    -R '^(script\.interp\.workers\.|player\.interp\.vm\.worker_events$)'
  "$dir/tests/player_vm_tests" --gtest_filter='PlayerWorkersTest.*'
  # llvmpipe's own rasteriser threads live in a library built without the sanitizer, whose locking it
  # cannot see: the GL suite runs with them off, so that only our threads are checked.
  LP_NUM_THREADS=0 "$dir/tests/render_gpu_gl_tests"
}

case "${1:-}" in
  sanitize)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    sanitize "${2:-address}"
    ;;
  run)
    install_missing "${run_packages[@]}"
    # The player alone is built without the tests (whose oracles only the test command installs),
    # unless build/ already builds them.
    if [ "$(cache_value LUMIO_BUILD_TESTS)" = ON ]; then build; else build LUMIO_BUILD_TESTS=OFF; fi
    shift
    # The main job is the game: in a window where a display is present, otherwise on the headless host for
    # four seconds of its frames (the start-up and the menu). Arguments given replace those defaults.
    if (($# == 0)) && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then set -- --headless --frames 240; fi
    exec build/game/pondwick "$@"
    ;;
  test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    # The build and the tests are thousands of short processes whose memory is new: glibc's allocator
    # asks for huge pages where the kernel gives them on request (a player's start took 6,000 page
    # faults in place of 16,000 and a fifth less processor time, a compile a fortieth less), and keeps
    # blocks of up to 32 MB in its heap rather than mapping and unmapping each one anew.
    export GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=67108864
    build LUMIO_BUILD_TESTS=ON
    # Mesa's software rasteriser draws on the thread that calls it: ctest already keeps every core
    # busy with a test, and the rasteriser's own worker threads would only add CPU time.
    LP_NUM_THREADS=0 ctest --test-dir build --output-on-failure -j "$(nproc)" -LE long
    ;;
  *)
    echo "usage: $0 run|test|sanitize [address|undefined|thread]" >&2
    exit 2
    ;;
esac
