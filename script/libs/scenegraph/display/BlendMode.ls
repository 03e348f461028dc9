// The named blend modes: each name is a pair of blend factors (result = source × source factor +
// destination × destination factor, colours premultiplied) sent to the context when the mode becomes
// active. "auto" names no mode: an object drawn with it takes its parent's.
package skylark.display {
  import skylark.core.Skylark;

  public class BlendMode {
    private var _name:String;
    private var _sourceFactor:String;
    private var _destinationFactor:String;

    // Name to mode; made with the default modes at the first use.
    private static var sBlendModes:Object;

    public static const AUTO:String = "auto";
    public static const NONE:String = "none";
    public static const NORMAL:String = "normal";
    public static const ADD:String = "add";
    public static const MULTIPLY:String = "multiply";
    public static const SCREEN:String = "screen";
    public static const ERASE:String = "erase";
    public static const MASK:String = "mask";
    public static const BELOW:String = "below";

    public function BlendMode(name:String, sourceFactor:String, destinationFactor:String) {
      _name = name;
      _sourceFactor = sourceFactor;
      _destinationFactor = destinationFactor;
    }

    // Sets the factors on the current instance's context.
    public function activate():void {
      Skylark.context.setBlendFactors(_sourceFactor, _destinationFactor);
    }

    public function toString():String { return _name; }

    public function get sourceFactor():String { return _sourceFactor; }
    public function get destinationFactor():String { return _destinationFactor; }
    public function get name():String { return _name; }

    public static function get(modeName:String):BlendMode {
      if (sBlendModes == null) registerDefaults();
      if (sBlendModes.hasOwnProperty(modeName)) return sBlendModes[modeName] as BlendMode;
      throw new ArgumentError("Blend mode not found: " + modeName);
    }

    // Stores a mode under the name, replacing any mode of that name, a default one included.
    public static function register(name:String, srcFactor:String, dstFactor:String):BlendMode {
      if (sBlendModes == null) registerDefaults();
      var blendMode:BlendMode = new BlendMode(name, srcFactor, dstFactor);
      sBlendModes[name] = blendMode;
      return blendMode;
    }

    private static function registerDefaults():void {
      if (sBlendModes) return;
      sBlendModes = {};
      register(NONE, "one", "zero");
      register(NORMAL, "one", "oneMinusSourceAlpha");
      register(ADD, "one", "one");
      register(MULTIPLY, "destinationColor", "oneMinusSourceAlpha");
      register(SCREEN, "one", "oneMinusSourceColor");
      register(ERASE, "zero", "oneMinusSourceAlpha");
      register(MASK, "zero", "sourceAlpha");
      register(BELOW, "oneMinusDestinationAlpha", "destinationAlpha");
    }
  }
}
