// The natives of lumio.media::AudioDeviceManager. The device offers no choice of audio device: the class
// is not supported, has no instance, no device names and always the first device selected.
#include "api_glue.h"
#include "vm/core/Atom.h"

namespace vexcore {

bool AudioDeviceManager_static_get_isSupported(MethodEnv* /*env*/, ClassClosure* /*cls*/) { return false; }

Atom AudioDeviceManager_static_getInstance(MethodEnv* /*env*/, ClassClosure* /*cls*/) { return kNullObjectAtom; }

Atom AudioDeviceManager_get_deviceNames(MethodEnv* /*env*/, ScriptObject* /*self*/) { return kNullObjectAtom; }

int32_t AudioDeviceManager_get_selectedDeviceIndex(MethodEnv* /*env*/, ScriptObject* /*self*/) { return 0; }

void AudioDeviceManager_set_selectedDeviceIndex(MethodEnv* /*env*/, ScriptObject* /*self*/, int32_t /*index*/) {}

}  // namespace vexcore
