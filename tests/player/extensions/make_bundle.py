#!/usr/bin/env python3
"""Makes the application bundle of the extension tests in the folder given: its Info.plist listing the
extensions, its application descriptor, and one package per listed extension (descriptor, script
library), each a case the tests tell apart. The native library is copied in by the build."""
import pathlib
import plistlib
import sys

NAMESPACE = "http://ns.lumio.test/extension/1.0"
APPLICATION_NAMESPACE = "http://ns.qorvane.com/nimbra/application/33.1"


def platform(name, initializer, deployment="applicationDeployment", library="libtest_extension.so"):
    return (f'<platform name="{name}"><{deployment}/><nativeLibrary>{library}</nativeLibrary>'
            f'<initializer>{initializer}</initializer><finalizer>TestExtFinalizer</finalizer></platform>')


def descriptor(extension_id, platforms, prefix=""):
    tag = f"{prefix}:" if prefix else ""
    xmlns = f'xmlns:{prefix}="{NAMESPACE}"' if prefix else f'xmlns="{NAMESPACE}"'
    inner = "".join(platforms).replace("<", f"<{tag}").replace(f"<{tag}/", f"</{tag}")
    return (f'<?xml version="1.0" encoding="utf-8"?>\n<{tag}extension {xmlns}>\n'
            f"  <{tag}id>{extension_id}</{tag}id><{tag}versionNumber>1.0.0</{tag}versionNumber>\n"
            f"  <{tag}platforms>{inner}</{tag}platforms>\n</{tag}extension>\n")


# id -> (descriptor text or None for no package, whether the platform folder gets a script library)
PACKAGES = {
    # The full extension, read through a prefixed namespace; the iPhone entry wins over "default".
    "com.lumio.test.ext": (descriptor("com.lumio.test.ext", [platform("default", "Missing"),
                                                             platform("iPhone-ARM", "TestExtInitializer")], "nne"), True),
    # Two "default" entries: the later one is taken. Deployed on the device: its directory is a path.
    "com.lumio.test.default": (descriptor("com.lumio.test.default", [platform("default", "Missing", "deviceDeployment"),
                                                                     platform("default", "TestExtInitializer", "deviceDeployment")]), True),
    # An initialiser the library does not have: contexts without functions.
    "com.lumio.test.nosymbol": (descriptor("com.lumio.test.nosymbol", [platform("iPhone-ARM", "NoSuchInitializer")]), True),
    # Skipped: no entry for this platform, a descriptor that is no XML, no script library, no package.
    "com.lumio.test.noplatform": (descriptor("com.lumio.test.noplatform", [platform("Android-ARM", "TestExtInitializer")]), True),
    "com.lumio.test.malformed": ('<extension xmlns="x"><id>com.lumio.test.malformed</id><platforms></extension>', True),
    "com.lumio.test.nolibrary": (descriptor("com.lumio.test.nolibrary", [platform("iPhone-ARM", "TestExtInitializer")]), False),
    "com.lumio.test.absent": (None, False),
}


def main():
    bundle = pathlib.Path(sys.argv[1])
    bundle.mkdir(parents=True, exist_ok=True)
    with open(bundle / "Info.plist", "wb") as out:
        plistlib.dump({"Extensions": list(PACKAGES)}, out)
    nimbra = bundle / "META-INF" / "Nimbra"
    nimbra.mkdir(parents=True, exist_ok=True)
    (nimbra / "application.xml").write_text(
        f'<?xml version="1.0" encoding="utf-8"?>\n<application xmlns="{APPLICATION_NAMESPACE}">\n'
        "  <id>com.lumio.test.extensions</id>\n  <versionNumber>1.0.0</versionNumber>\n</application>\n")
    for extension_id, (text, with_library) in PACKAGES.items():
        if text is None:
            continue
        package = nimbra / "extensions" / extension_id / "META-INF" / "NNE"
        folder = package / ("default" if extension_id == "com.lumio.test.default" else "iPhone-ARM")
        folder.mkdir(parents=True, exist_ok=True)
        (package / "extension.xml").write_text(text)
        if with_library:
            (folder / "library.lmv").write_bytes(b"")


main()
