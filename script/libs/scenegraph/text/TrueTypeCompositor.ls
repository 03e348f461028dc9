// The compositor for every font that is not a bitmap font: it draws the text with the engine's own
// text field into a bitmap just large enough for it, turns that into one texture and adds one quad
// to the field's mesh batch. The texture draws the text again after a context loss.
package skylark.text {
  import lumio.display.BitmapData;
  import lumio.geom.Matrix;
  import lumio.text.AntiAliasType;
  import lumio.text.Font;
  import lumio.text.TextField;
  import lumio.text.TextFormat;

  import skylark.display.MeshBatch;
  import skylark.display.Quad;
  import skylark.textures.Texture;
  import skylark.utils.Align;

  internal class TrueTypeCompositor implements ITextCompositor {
    private static var sHelperMatrix:Matrix = new Matrix();
    // Made at the first fill: a quad needs the framework's effects, which need an instance.
    private static var sHelperQuad:Quad;
    private static var sNativeTextField:lumio.text.TextField;
    private static var sNativeFormat:lumio.text.TextFormat;
    private static var sEmbeddedFonts:Array = null;

    public function TrueTypeCompositor() {}

    private static function setUp():void {
      if (sHelperQuad != null) return;
      sHelperQuad = new Quad(100, 100, 0xffffff);
      sNativeTextField = new lumio.text.TextField();
      sNativeFormat = new lumio.text.TextFormat();
    }

    public function fillMeshBatch(meshBatch:MeshBatch, width:Number, height:Number, text:String,
                                  format:skylark.text.TextFormat, options:TextOptions = null):void {
      if (text == null || text == "") return;
      setUp();

      var textureFormat:String = options.textureFormat;
      var bitmapData:BitmapDataEx = renderText(width, height, text, format, options);
      var texture:Texture = Texture.fromBitmapData(bitmapData, false, false, bitmapData.scale, textureFormat);
      var compositor:TrueTypeCompositor = this;
      texture.root.onRestore = function ():void {
        var restored:BitmapDataEx = compositor.renderText(width, height, text, format, options);
        texture.root.uploadBitmapData(restored);
        restored.dispose();
      };
      bitmapData.dispose();

      sHelperQuad.texture = texture;
      sHelperQuad.readjustSize();

      var hAlign:String = format.horizontalAlign;
      var vAlign:String = format.verticalAlign;
      if (hAlign == Align.LEFT) sHelperQuad.x = 0;
      else if (hAlign == Align.CENTER) sHelperQuad.x = int((width - texture.width) / 2);
      else sHelperQuad.x = width - texture.width;
      if (vAlign == Align.TOP) sHelperQuad.y = 0;
      else if (vAlign == Align.CENTER) sHelperQuad.y = int((height - texture.height) / 2);
      else sHelperQuad.y = height - texture.height;

      meshBatch.addMesh(sHelperQuad);
      sHelperQuad.texture = null;
    }

    // The texture is the one fillMeshBatch made for this batch.
    public function clearMeshBatch(meshBatch:MeshBatch):void {
      meshBatch.clear();
      if (meshBatch.texture) meshBatch.texture.dispose();
    }

    internal function renderText(width:Number, height:Number, text:String, format:skylark.text.TextFormat,
                                 options:TextOptions):BitmapDataEx {
      setUp();
      while (true) {
        var scale:Number = options.textureScale;
        var bitmapWidth:Number = width * scale;
        var bitmapHeight:Number = height * scale;
        var hAlign:String = format.horizontalAlign;

        format.toNativeFormat(sNativeFormat);
        sNativeFormat.size = Number(sNativeFormat.size) * scale;

        var textField:lumio.text.TextField = sNativeTextField;
        textField.embedFonts = isEmbeddedFont(format);
        textField.defaultTextFormat = sNativeFormat;
        textField.width = bitmapWidth;
        textField.height = bitmapHeight;
        textField.antiAliasType = AntiAliasType.ADVANCED;
        textField.selectable = false;
        textField.multiline = true;
        textField.wordWrap = options.wordWrap;
        if (options.isHtmlText) textField.htmlText = text;
        else textField.text = text;

        if (options.autoScale) autoScaleNativeTextField(textField, text, options.isHtmlText);

        var textWidth:Number = textField.textWidth;
        var textHeight:Number = textField.textHeight;
        var bitmapDataWidth:int = Math.ceil(textWidth) + 4;
        var bitmapDataHeight:int = Math.ceil(textHeight) + 4;
        if (options.isHtmlText) {
          textWidth = bitmapWidth;
          bitmapDataWidth = bitmapWidth;
        }
        if (bitmapDataWidth < 1) bitmapDataWidth = 1;
        if (bitmapDataHeight < 1) bitmapDataHeight = 1;

        // Too large for one texture: draw again at a lower texture scale.
        var maxSize:int = Texture.maxSize;
        if (bitmapDataWidth > maxSize || bitmapDataHeight > maxSize) {
          options.textureScale *= maxSize / Math.max(bitmapDataWidth, bitmapDataHeight);
          continue;
        }

        var shift:Number = 0;
        if (!options.isHtmlText) {
          if (hAlign == Align.RIGHT) shift = bitmapWidth - textWidth - 4;
          else if (hAlign == Align.CENTER) shift = (bitmapWidth - textWidth - 4) / 2.0;
        }

        var bitmapData:BitmapDataEx = new BitmapDataEx(bitmapDataWidth, bitmapDataHeight);
        sHelperMatrix.setTo(1, 0, 0, 1, -shift, 0);
        bitmapData.draw(textField, sHelperMatrix);
        bitmapData.scale = options.textureScale;
        textField.text = "";
        return bitmapData;
      }
      return null;
    }

    // Shrinks the native size one point at a time, down to 5 for whole sizes, until the text fits.
    private function autoScaleNativeTextField(textField:lumio.text.TextField, text:String,
                                              isHtmlText:Boolean):void {
      var textFormat:lumio.text.TextFormat = textField.defaultTextFormat;
      var maxTextWidth:int = textField.width - 4;
      var maxTextHeight:int = textField.height - 4;
      var size:Number = Number(textFormat.size);

      while (textField.textWidth > maxTextWidth || textField.textHeight > maxTextHeight) {
        if (size <= 4) break;
        textFormat.size = size--;
        textField.defaultTextFormat = textFormat;
        // The engine's field keeps the old formatting when it is given the text it already holds.
        textField.text = "";
        if (isHtmlText) textField.htmlText = text;
        else textField.text = text;
      }
    }

    public static function updateEmbeddedFonts():void {
      sEmbeddedFonts = null;
    }

    private static function isEmbeddedFont(format:skylark.text.TextFormat):Boolean {
      if (sEmbeddedFonts == null) sEmbeddedFonts = Font.enumerateFonts(false);
      for each (var font:Font in sEmbeddedFonts) {
        var style:String = font.fontStyle;
        var isBold:Boolean = style == "bold" || style == "boldItalic";
        var isItalic:Boolean = style == "italic" || style == "boldItalic";
        if (format.font == font.fontName && format.italic == isItalic && format.bold == isBold) return true;
      }
      return false;
    }
  }
}
