// The system and render utilities on the headless host: the platform from the capabilities, depth
// and stencil from the descriptor, calls with filled-in and dropped arguments, the context request
// falling back after a refused profile (the Array emptied, the granted profile traced, no listener
// left), and the sampler flags and texture sampling source.
package {
  import lumio.display.Sprite;
  import lumio.display.Stage3D;
  import lumio.events.Event;

  import skylark.textures.Texture;
  import skylark.utils.RenderUtil;
  import skylark.utils.SystemUtil;
  import skylark.utils.execute;

  import testsupport.attempt;

  public class utilities extends Sprite {
    public function utilities() {
      trace("depth and stencil before the probe", SystemUtil.supportsDepthAndStencil);
      trace("platform", SystemUtil.platform, "version", SystemUtil.version, "desktop", SystemUtil.isDesktop,
            "runtime", SystemUtil.isNimbra, "active", SystemUtil.isApplicationActive);
      trace("depth and stencil", SystemUtil.supportsDepthAndStencil);
      SystemUtil.executeWhenApplicationIsActive(function (a:String, b:int):void { trace("active call", a, b); }, "x", 2);
      attempt("new SystemUtil", function ():* { return new SystemUtil(); });

      execute(function (a:*, b:*):void { trace("two of one", a, b); }, "a");
      execute(function (a:*, b:*):void { trace("two of three", a, b); }, "a", "b", "c");
      execute(function (a:*, b:*, c:*, d:*, e:*, f:*, g:*, h:*, i:*):void {
        trace("nine", arguments.length, a, i);
      }, 1, 2, 3);
      execute(null, 1);

      for each (var settings:Array in [["bgra", false, false, "bilinear"], ["compressed", true, true, "none"],
                                       ["compressedAlpha", true, false, "trilinear"]]) {
        trace("flags", settings, RenderUtil.getTextureLookupFlags(settings[0], settings[1], settings[2], settings[3]));
      }
      var textures:Array = [new FixedTexture("bgra", true), new FixedTexture("compressed", true),
                            new FixedTexture("compressedAlpha", false), new FixedTexture("bgra", false)];
      for each (var texture:FixedTexture in textures) {
        trace("variant", texture, RenderUtil.getTextureVariantBits(texture));
        trace(JSON.stringify(RenderUtil.createVORETexOperation("oc", "v0", 0, texture)));
        trace(JSON.stringify(RenderUtil.createVORETexOperation("ft1", "v0", 2, texture)));
      }
      trace("no texture", RenderUtil.getTextureVariantBits(null));

      var stage3D:Stage3D = stage.stage3Ds[0];
      attempt("profile of a number", function ():* { RenderUtil.requestContext3D(stage3D, "auto", 3); });
      stage3D.addEventListener(Event.CONTEXT3D_CREATE, function (event:Event):void {
        trace("created", stage3D.context3D.profile, JSON.stringify(stage3D.context3D.driverInfo.split(" (")[1]),
              "profiles left", profiles.length, "request listeners left",
              stage3D.hasEventListener("error"));
      });
      var profiles:Array = ["noSuchProfile", "standardExtended", "baseline"];
      RenderUtil.requestContext3D(stage3D, "auto", profiles);
      trace("after the first attempt", profiles);
    }
  }
}

import skylark.textures.Texture;

// A texture of a fixed format and alpha form.
class FixedTexture extends Texture {
  private var _format:String;
  private var _premultipliedAlpha:Boolean;

  public function FixedTexture(format:String, premultipliedAlpha:Boolean) {
    _format = format;
    _premultipliedAlpha = premultipliedAlpha;
  }

  override public function get format():String { return _format; }
  override public function get premultipliedAlpha():Boolean { return _premultipliedAlpha; }

  public function toString():String { return _format + (_premultipliedAlpha ? " pma" : " straight"); }
}
