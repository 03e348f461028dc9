// The system utilities on a desktop platform: LUMIO_DEVICE_VERSION (in desktop_platform.env, and the
// other desktop codes in SystemPlatformTest) gives the version text the capabilities report, whose
// platform code and version the utilities split and whose code makes the platform a desktop one.
package {
  import lumio.display.Sprite;
  import lumio.system.Capabilities;

  import skylark.utils.SystemUtil;

  public class desktop_platform extends Sprite {
    public function desktop_platform() {
      trace("capabilities", Capabilities.version);
      trace("platform", SystemUtil.platform, "version", SystemUtil.version, "desktop", SystemUtil.isDesktop,
            "runtime", SystemUtil.isNimbra);
    }
  }
}
