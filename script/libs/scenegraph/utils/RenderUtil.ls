// The renderer's calls on the Stage3D API: the context request with its fallback over profiles,
// clearing with a colour, sampler state from the framework's smoothing names, and the texture
// sampling lines of VORE source.
package skylark.utils {
  import lumio.display.Stage3D;
  import lumio.display3D.Context3D;
  import lumio.events.ErrorEvent;
  import lumio.events.Event;
  import lumio.utils.setTimeout;

  import skylark.core.Skylark;
  import skylark.errors.AbstractClassError;
  import skylark.textures.Texture;

  public class RenderUtil {
    // The profiles "auto" tries, best first.
    private static const AUTO_PROFILES:Array = ["standardExtended", "standard", "standardConstrained",
                                                "baselineExtended", "baseline", "baselineConstrained"];

    public function RenderUtil() {
      throw new AbstractClassError();
    }

    // Clears every buffer of the current context: the colour, the alpha, depth 1 and stencil 0.
    public static function clear(rgb:uint = 0, alpha:Number = 0.0):void {
      Skylark.context.clear(Color.getRed(rgb) / 255.0, Color.getGreen(rgb) / 255.0, Color.getBlue(rgb) / 255.0,
                            alpha, 1.0, 0, 0xFFFFFFFF);
    }

    public static function setSamplerStateAt(sampler:int, mipMapping:Boolean, smoothing:String = "bilinear",
                                             repeat:Boolean = false):void {
      Skylark.context.setSamplerStateAt(sampler, wrapMode(repeat), filter(smoothing), mipFilter(smoothing, mipMapping));
    }

    // The VORE sampler options for the settings, such as "<2d,clamp,linear,mipnone>".
    public static function getTextureLookupFlags(format:String, mipMapping:Boolean, repeat:Boolean = false,
                                                 smoothing:String = "bilinear"):String {
      var options:Array = ["2d", wrapMode(repeat)];
      if (format == "compressed") options.push("dxt1");
      else if (format == "compressedAlpha") options.push("dxt5");
      options.push(filter(smoothing), mipFilter(smoothing, mipMapping));
      return "<" + options.join(",") + ">";
    }

    // 0 without a texture; else 1 to 3 by format (plain, "compressed", "compressedAlpha"), plus 4
    // when its colours are not premultiplied.
    public static function getTextureVariantBits(texture:Texture):uint {
      if (texture == null) return 0;
      var format:String = texture.format;
      var bits:uint = format == "compressedAlpha" ? 3 : format == "compressed" ? 2 : 1;
      if (!texture.premultipliedAlpha) bits |= 4;
      return bits;
    }

    // Samples the texture into resultReg, multiplying the colour by alpha when the texture's is not
    // premultiplied and that is asked for; the output colour register, which takes no partial
    // write, is then reached through tempReg.
    public static function createVORETexOperation(resultReg:String, uvReg:String, sampler:int, texture:Texture,
                                                  convertToPmaIfRequired:Boolean = true,
                                                  tempReg:String = "ft0"):String {
      var format:String = texture.format;
      var formatFlag:String = format == "compressed" ? "dxt1" : format == "compressedAlpha" ? "dxt5" : "rgba";
      var convert:Boolean = convertToPmaIfRequired && !texture.premultipliedAlpha;
      var samplingReg:String = convert && resultReg == "oc" ? tempReg : resultReg;

      var operation:String = "tex " + samplingReg + ", " + uvReg + ", fs" + sampler + " <2d, " + formatFlag + ">\n";
      if (convert) {
        if (resultReg == "oc") {
          operation += "mul " + samplingReg + ".xyz, " + samplingReg + ".xyz, " + samplingReg + ".www\n";
          operation += "mov " + resultReg + ", " + samplingReg;
        } else {
          operation += "mul " + resultReg + ".xyz, " + samplingReg + ".xyz, " + samplingReg + ".www\n";
        }
      }
      return operation;
    }

    // Asks the Stage3D for a context, trying the profiles in order ("auto": all, best first; a
    // String: that one; an Array: its entries, taken out of it as they are tried). A profile the
    // engine refuses at once, or answers with an error event, is followed 1 ms later by the next;
    // the last one's outcome reaches the other listeners. With render mode "auto" a software context
    // is refused while profiles remain.
    public static function requestContext3D(stage3D:Stage3D, renderMode:String, profile:*):void {
      var profiles:Array;
      var currentProfile:String;

      if (profile == "auto") profiles = AUTO_PROFILES.concat();
      else if (profile is String) profiles = [profile as String];
      else if (profile is Array) profiles = profile as Array;
      else throw new ArgumentError("Profile must be of type 'String' or 'Array'");

      stage3D.addEventListener(Event.CONTEXT3D_CREATE, onCreated, false, 100);
      stage3D.addEventListener(ErrorEvent.ERROR, onError, false, 100);
      requestNextProfile();

      function requestNextProfile():void {
        currentProfile = profiles.shift();
        try {
          execute(stage3D.requestContext3D, renderMode, currentProfile);
        } catch (error:Error) {
          if (profiles.length != 0) setTimeout(requestNextProfile, 1);
          else throw error;
        }
      }

      function onCreated(event:Event):void {
        var context:Context3D = stage3D.context3D;
        if (renderMode == "auto" && profiles.length != 0 && context.driverInfo.indexOf("Software") != -1) {
          onError(event);
        } else {
          onFinished();
        }
      }

      function onError(event:Event):void {
        if (profiles.length != 0) {
          event.stopImmediatePropagation();
          setTimeout(requestNextProfile, 1);
        } else {
          onFinished();
        }
      }

      function onFinished():void {
        stage3D.removeEventListener(Event.CONTEXT3D_CREATE, onCreated);
        stage3D.removeEventListener(ErrorEvent.ERROR, onError);
      }
    }

    private static function wrapMode(repeat:Boolean):String {
      return repeat ? "repeat" : "clamp";
    }

    private static function filter(smoothing:String):String {
      return smoothing == "none" ? "nearest" : "linear";
    }

    private static function mipFilter(smoothing:String, mipMapping:Boolean):String {
      if (!mipMapping) return "mipnone";
      return smoothing == "none" || smoothing == "bilinear" ? "mipnearest" : "miplinear";
    }
  }
}
