// The box in a corner of the stage with the frame rate, the engine's memory use and the draw calls of
// the last frame, rewritten every half second while it is on the stage. Its background turns dark
// green when more than half of the interval's frames were skipped because nothing changed. It draws
// with the plain mesh style, whatever default the application set, and never from the painter's cache.
package skylark.core {
  import lumio.system.System;

  import skylark.display.Quad;
  import skylark.display.Sprite;
  import skylark.events.EnterFrameEvent;
  import skylark.events.Event;
  import skylark.rendering.Painter;
  import skylark.styles.MeshStyle;
  import skylark.text.TextField;
  import skylark.text.TextFormat;

  internal class StatsDisplay extends Sprite {
    private static const UPDATE_INTERVAL:Number = 0.5;
    // Bytes to mebibytes, as the box has always shown them (close to, not exactly, 1 / 1048576).
    private static const BYTES_TO_MEBIBYTES:Number = 9.54e-7;

    private var _background:Quad;
    private var _textField:TextField;
    private var _frameCount:int = 0;
    private var _totalTime:Number = 0;
    private var _fps:Number = 0;
    private var _memory:Number = 0;
    private var _drawCount:int = 0;
    private var _skipCount:int = 0;

    public function StatsDisplay() {
      super();
      var format:TextFormat = new TextFormat("mini", -1, 0xffffff, "left", "top");
      _background = new Quad(50, 25, 0x0);
      _textField = new TextField(48, 25, "", format);
      _textField.x = 2;
      if (_background.style.type != MeshStyle) _background.style = new MeshStyle();
      if (_textField.style.type != MeshStyle) _textField.style = new MeshStyle();
      addChild(_background);
      addChild(_textField);
      addEventListener(Event.ADDED_TO_STAGE, onAddedToStage);
      addEventListener(Event.REMOVED_FROM_STAGE, onRemovedFromStage);
    }

    private function onAddedToStage():void {
      addEventListener(Event.ENTER_FRAME, onEnterFrame);
      _totalTime = 0;
      _frameCount = _skipCount = 0;
      update();
    }

    private function onRemovedFromStage():void {
      removeEventListener(Event.ENTER_FRAME, onEnterFrame);
    }

    private function onEnterFrame(event:EnterFrameEvent):void {
      _totalTime += event.passedTime;
      _frameCount++;
      if (_totalTime > UPDATE_INTERVAL) {
        update();
        _frameCount = _skipCount = 0;
        _totalTime = 0;
      }
    }

    // The box's own two draw calls are left out of the count once an interval has been measured.
    public function update():void {
      _fps = _totalTime > 0 ? _frameCount / _totalTime : 0;
      _memory = System.totalMemory * BYTES_TO_MEBIBYTES;
      _background.color = _skipCount > _frameCount * 0.5 ? 0x003f00 : 0x0;
      _textField.text = "FPS: " + formatValue(_fps) + "\nMEM: " + formatValue(_memory) +
                        "\nDRW: " + (_totalTime > 0 ? _drawCount - 2 : _drawCount);
    }

    private static function formatValue(value:Number):String {
      return value.toFixed(value < 100 ? 1 : 0);
    }

    public function markFrameAsSkipped():void {
      _skipCount += 1;
    }

    override public function render(painter:Painter):void {
      painter.excludeFromCache(this);
      painter.finishMeshBatch();
      super.render(painter);
    }

    public function get drawCount():int { return _drawCount; }
    public function set drawCount(value:int):void { _drawCount = value; }

    public function get fps():Number { return _fps; }
    public function set fps(value:Number):void { _fps = value; }

    public function get memory():Number { return _memory; }
    public function set memory(value:Number):void { _memory = value; }
  }
}
