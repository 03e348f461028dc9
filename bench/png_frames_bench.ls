// The scene of the PNG frame benchmark (bench/png_frames_bench.sh): a full-stage gradient, a row of
// labels and twelve balls that move every frame, so that each frame's picture is new.
package {
  import lumio.display.GradientType;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.events.Event;
  import lumio.geom.Matrix;
  import lumio.text.TextField;
  import lumio.text.TextFormat;

  public class png_frames_bench extends MovieClip {
    private var balls:Vector.<Shape> = new Vector.<Shape>();
    private var frame:int = 0;

    public function png_frames_bench() {
      var sky:Shape = new Shape();
      var box:Matrix = new Matrix();
      box.createGradientBox(1920, 1080, Math.PI / 2);
      sky.graphics.beginGradientFill(GradientType.LINEAR, [0x204060, 0xA0C0E0], [1, 1], [0, 255], box);
      sky.graphics.drawRect(0, 0, 1920, 1080);
      addChild(sky);
      for (var i:int = 0; i < 12; ++i) {
        var ball:Shape = new Shape();
        ball.graphics.beginFill(0x800000 + i * 0x0A0804);
        ball.graphics.drawCircle(0, 0, 40 + i * 4);
        ball.y = 120 + i * 75;
        balls.push(ball);
        addChild(ball);
        var label:TextField = new TextField();
        label.defaultTextFormat = new TextFormat("_sans", 28, 0xFFFFFF);
        label.text = "Row " + i;
        label.x = 20;
        label.y = 100 + i * 75;
        addChild(label);
      }
      addEventListener(Event.ENTER_FRAME, move);
    }

    private function move(event:Event):void {
      ++frame;
      for (var i:int = 0; i < balls.length; ++i) balls[i].x = 200 + (frame * (i + 3) * 2) % 1600;
    }
  }
}
