// A string shown inside a rectangle of the scene graph. The field never draws text itself: a
// compositor (a bitmap font, or the shared TrueType compositor) fills its mesh batch with quads. Layout
// is lazy: changes only mark the field, and the next render or measurement lays the text out once.
// Bitmap fonts are registered per painter, under case-folded names.
package skylark.text {
  import lumio.geom.Matrix;
  import lumio.geom.Point;
  import lumio.geom.Rectangle;
  import lumio.utils.Dictionary;

  import skylark.core.Skylark;
  import skylark.display.DisplayObject;
  import skylark.display.DisplayObjectContainer;
  import skylark.display.MeshBatch;
  import skylark.display.Quad;
  import skylark.display.Sprite;
  import skylark.events.Event;
  import skylark.rendering.Painter;
  import skylark.styles.MeshStyle;
  import skylark.utils.RectangleUtil;

  public class TextField extends DisplayObjectContainer {
    private static const BITMAP_FONT_DATA_NAME:String = "skylark.display.TextField.BitmapFonts";
    // A box side no text reaches while the field grows to its text.
    private static const AUTO_SIZE_EXTENT:Number = 100000;

    private static var sMatrix:Matrix = new Matrix();
    private static var sTrueTypeCompositor:TrueTypeCompositor = new TrueTypeCompositor();
    private static var sDefaultTextureFormat:String = "bgraPacked4444";
    private static var sStringCache:Dictionary = new Dictionary();

    private var _text:String;
    private var _options:TextOptions;
    private var _format:skylark.text.TextFormat;
    private var _autoSize:String;
    private var _textBounds:Rectangle;
    private var _hitArea:Rectangle;
    private var _compositor:ITextCompositor;
    private var _requiresRecomposition:Boolean;
    private var _border:DisplayObjectContainer;
    private var _meshBatch:MeshBatch;
    private var _style:MeshStyle;
    private var _helperFormat:skylark.text.TextFormat = new skylark.text.TextFormat();

    public function TextField(width:int, height:int, text:String = "", format:skylark.text.TextFormat = null) {
      super();
      _text = text ? text : "";
      _options = new TextOptions(true, false);
      _format = format ? format.clone() : new skylark.text.TextFormat();
      _format.addEventListener(Event.CHANGE, setRequiresRecomposition);
      _autoSize = TextFieldAutoSize.NONE;
      _hitArea = new Rectangle(0, 0, width, height);
      _compositor = sTrueTypeCompositor;
      _requiresRecomposition = true;
      _meshBatch = new MeshBatch();
      _meshBatch.touchable = false;
      _meshBatch.pixelSnapping = true;
      addChild(_meshBatch);
    }

    override public function dispose():void {
      _format.removeEventListener(Event.CHANGE, setRequiresRecomposition);
      _compositor.clearMeshBatch(_meshBatch);
      super.dispose();
    }

    // The box, not the glyphs.
    override public function getBounds(targetSpace:DisplayObject, out:Rectangle = null):Rectangle {
      if (_requiresRecomposition) recompose();
      getTransformationMatrix(targetSpace, sMatrix);
      return RectangleUtil.getBounds(_hitArea, sMatrix, out);
    }

    override public function hitTest(localPoint:Point):DisplayObject {
      if (!visible || !touchable || !hitTestMask(localPoint)) return null;
      return _hitArea.containsPoint(localPoint) ? this : null;
    }

    override public function render(painter:Painter):void {
      if (_requiresRecomposition) recompose();
      super.render(painter);
    }

    override public function set width(value:Number):void {
      _hitArea.width = value / (scaleX || 1.0);
      setRequiresRecomposition();
    }

    override public function set height(value:Number):void {
      _hitArea.height = value / (scaleY || 1.0);
      setRequiresRecomposition();
    }

    private function recompose():void {
      _compositor.clearMeshBatch(_meshBatch);
      var font:BitmapFont = getBitmapFont(_format.font);
      if (font == null && _format.font == BitmapFont.MINI) {
        font = new BitmapFont();
        registerBitmapFont(font);
      }
      _compositor = font ? font : sTrueTypeCompositor;
      updateText();
      updateBorder();
      _requiresRecomposition = false;
    }

    private function updateText():void {
      var width:Number = _hitArea.width;
      var height:Number = _hitArea.height;
      _helperFormat.copyFrom(_format);

      if (isHorizontalAutoSize && !_options.isHtmlText) width = AUTO_SIZE_EXTENT;
      if (isVerticalAutoSize) height = AUTO_SIZE_EXTENT;

      _meshBatch.y = 0;
      _meshBatch.x = 0;
      _options.textureScale = Skylark.contentScaleFactor;
      _options.textureFormat = sDefaultTextureFormat;
      _compositor.fillMeshBatch(_meshBatch, width, height, _text, _helperFormat, _options);

      if (_style) _meshBatch.style = _style;

      if (_autoSize == TextFieldAutoSize.NONE) {
        _textBounds = null;
        return;
      }
      // The text moves to the field's origin and the box takes its size.
      _textBounds = _meshBatch.getBounds(_meshBatch, _textBounds);
      if (isHorizontalAutoSize) {
        _meshBatch.x = _textBounds.x = -_textBounds.x;
        _hitArea.width = _textBounds.width;
        _textBounds.x = 0;
      }
      if (isVerticalAutoSize) {
        _meshBatch.y = _textBounds.y = -_textBounds.y;
        _hitArea.height = _textBounds.height;
        _textBounds.y = 0;
      }
    }

    // Four lines of the format's colour along the box: top, right, bottom, left.
    private function updateBorder():void {
      if (_border == null) return;
      var width:Number = _hitArea.width;
      var height:Number = _hitArea.height;
      var topLine:Quad = _border.getChildAt(0) as Quad;
      var rightLine:Quad = _border.getChildAt(1) as Quad;
      var bottomLine:Quad = _border.getChildAt(2) as Quad;
      var leftLine:Quad = _border.getChildAt(3) as Quad;
      topLine.width = width; topLine.height = 1;
      bottomLine.width = width; bottomLine.height = 1;
      leftLine.width = 1; leftLine.height = height;
      rightLine.width = 1; rightLine.height = height;
      rightLine.x = width - 1;
      bottomLine.y = height - 1;
      topLine.color = rightLine.color = bottomLine.color = leftLine.color = _format.color;
    }

    protected function setRequiresRecomposition():void {
      _requiresRecomposition = true;
      setRequiresRedraw();
    }

    private function get isHorizontalAutoSize():Boolean {
      return _autoSize == TextFieldAutoSize.HORIZONTAL || _autoSize == TextFieldAutoSize.BOTH_DIRECTIONS;
    }

    private function get isVerticalAutoSize():Boolean {
      return _autoSize == TextFieldAutoSize.VERTICAL || _autoSize == TextFieldAutoSize.BOTH_DIRECTIONS;
    }

    public function get textBounds():Rectangle {
      if (_requiresRecomposition) recompose();
      if (_textBounds == null) _textBounds = _meshBatch.getBounds(this);
      return _textBounds.clone();
    }

    public function get text():String { return _text; }
    public function set text(value:String):void {
      if (value == null) value = "";
      if (_text != value) {
        _text = value;
        setRequiresRecomposition();
      }
    }

    // The field's own format object: changing it lays the text out again.
    public function get format():skylark.text.TextFormat { return _format; }
    public function set format(value:skylark.text.TextFormat):void {
      if (value == null) throw new ArgumentError("format cannot be null");
      _format.copyFrom(value);
    }

    public function get border():Boolean { return _border != null; }
    public function set border(value:Boolean):void {
      if (value && _border == null) {
        _border = new Sprite();
        addChild(_border);
        for (var i:int = 0; i < 4; ++i) _border.addChild(new Quad(1.0, 1.0, 0xffffff));
        updateBorder();
      } else if (!value && _border != null) {
        _border.removeFromParent(true);
        _border = null;
      }
    }

    public function get autoScale():Boolean { return _options.autoScale; }
    public function set autoScale(value:Boolean):void {
      if (_options.autoScale != value) {
        _options.autoScale = value;
        setRequiresRecomposition();
      }
    }

    public function get autoSize():String { return _autoSize; }
    public function set autoSize(value:String):void {
      if (_autoSize != value) {
        _autoSize = value;
        setRequiresRecomposition();
      }
    }

    public function get wordWrap():Boolean { return _options.wordWrap; }
    public function set wordWrap(value:Boolean):void {
      if (_options.wordWrap != value) {
        _options.wordWrap = value;
        setRequiresRecomposition();
      }
    }

    public function get batchable():Boolean { return _meshBatch.batchable; }
    public function set batchable(value:Boolean):void { _meshBatch.batchable = value; }

    public function get isHtmlText():Boolean { return _options.isHtmlText; }
    public function set isHtmlText(value:Boolean):void {
      if (_options.isHtmlText != value) {
        _options.isHtmlText = value;
        setRequiresRecomposition();
      }
    }

    public function get pixelSnapping():Boolean { return _meshBatch.pixelSnapping; }
    public function set pixelSnapping(value:Boolean):void { _meshBatch.pixelSnapping = value; }

    // Handed to the mesh batch at the end of the next layout.
    public function get style():MeshStyle { return _meshBatch.style; }
    public function set style(value:MeshStyle):void {
      _style = value;
      setRequiresRecomposition();
    }

    public static function get defaultTextureFormat():String { return sDefaultTextureFormat; }
    public static function set defaultTextureFormat(value:String):void { sDefaultTextureFormat = value; }

    public static function updateEmbeddedFonts():void {
      TrueTypeCompositor.updateEmbeddedFonts();
    }

    // Stored under the lower-case name; returns the name as passed (or the font's own).
    public static function registerBitmapFont(bitmapFont:BitmapFont, name:String = null):String {
      if (name == null) name = bitmapFont.name;
      bitmapFonts[convertToLowerCase(name)] = bitmapFont;
      return name;
    }

    public static function unregisterBitmapFont(name:String, dispose:Boolean = true):void {
      name = convertToLowerCase(name);
      if (dispose && bitmapFonts[name] != undefined) bitmapFonts[name].dispose();
      delete bitmapFonts[name];
    }

    public static function getBitmapFont(name:String):BitmapFont {
      return bitmapFonts[convertToLowerCase(name)] as BitmapFont;
    }

    // Each painter, hence each framework instance, has its own set of fonts.
    private static function get bitmapFonts():Dictionary {
      var fonts:Dictionary = Skylark.painter.sharedData[BITMAP_FONT_DATA_NAME] as Dictionary;
      if (fonts == null) {
        fonts = new Dictionary();
        Skylark.painter.sharedData[BITMAP_FONT_DATA_NAME] = fonts;
      }
      return fonts;
    }

    private static function convertToLowerCase(string:String):String {
      var result:String = sStringCache[string];
      if (result == null) {
        result = string.toLowerCase();
        sStringCache[string] = result;
      }
      return result;
    }
  }
}
