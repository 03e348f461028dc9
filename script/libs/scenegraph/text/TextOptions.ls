// How a compositor lays text out: word wrap, shrinking to fit, HTML, and the scale and format of the
// texture it may draw into. Plain storage: nothing is checked and no event is sent.
package skylark.text {
  import skylark.core.Skylark;

  public class TextOptions {
    private var _wordWrap:Boolean;
    private var _autoScale:Boolean;
    private var _isHtmlText:Boolean;
    private var _textureScale:Number;
    private var _textureFormat:String;

    public function TextOptions(wordWrap:Boolean = true, autoScale:Boolean = false) {
      _wordWrap = wordWrap;
      _autoScale = autoScale;
      _isHtmlText = false;
      _textureScale = Skylark.contentScaleFactor;
      _textureFormat = "bgrPacked565";
    }

    public function copyFrom(options:TextOptions):void {
      _wordWrap = options._wordWrap;
      _autoScale = options._autoScale;
      _isHtmlText = options._isHtmlText;
      _textureScale = options._textureScale;
      _textureFormat = options._textureFormat;
    }

    public function clone():TextOptions {
      var copy:TextOptions = new TextOptions();
      copy.copyFrom(this);
      return copy;
    }

    public function get wordWrap():Boolean { return _wordWrap; }
    public function set wordWrap(value:Boolean):void { _wordWrap = value; }
    public function get autoScale():Boolean { return _autoScale; }
    public function set autoScale(value:Boolean):void { _autoScale = value; }
    public function get isHtmlText():Boolean { return _isHtmlText; }
    public function set isHtmlText(value:Boolean):void { _isHtmlText = value; }
    public function get textureScale():Number { return _textureScale; }
    public function set textureScale(value:Number):void { _textureScale = value; }
    public function get textureFormat():String { return _textureFormat; }
    public function set textureFormat(value:String):void { _textureFormat = value; }
  }
}
