// The statistics box of a running instance at 8 frames a second (every frame 0.125 s), asked for
// before the context exists: its three lines read from its field as the frames pass (the frame rate
// of each half second, the memory, the draw calls without the box's own two), its background turning
// dark green when more than half of an interval's frames were skipped (frames are skipped on this
// desktop platform unless the root changes), then the placement table on the 1920x1080 stage, hiding
// and showing it again. A second instance whose box is hidden again before its context never shows it.
package {
  import lumio.display.Sprite;
  import lumio.system.System;

  import skylark.core.Skylark;
  import skylark.display.DisplayObject;
  import skylark.display.DisplayObjectContainer;
  import skylark.display.Quad;
  import skylark.events.Event;
  import skylark.text.TextField;

  import testsupport.attempt;

  public class stats extends Sprite {
    private var _instance:Skylark;
    private var _hidden:Skylark;
    private var _frame:int;
    // The frames in which the root changes, so that they are drawn.
    private static const CHANGING_FRAMES:Array = [1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 17];

    public function stats() {
      _instance = new Skylark(QuadRoot, stage, null, stage.stage3Ds[0]);
      _instance.skipUnchangedFrames = true;
      _instance.showStats = true;
      trace("asked before the context: showStats", _instance.showStats, "children", _instance.stage.numChildren);
      _instance.addEventListener(Event.ROOT_CREATED, onRoot);
      _instance.start();

      // Sharing the first one's Stage3D, painter and context.
      _hidden = new Skylark(QuadRoot, stage, null, stage.stage3Ds[0]);
      _hidden.showStats = true;
      _hidden.showStats = false;
      _hidden.addEventListener(Event.ROOT_CREATED, function ():void {
        trace("hidden before its context: showStats", _hidden.showStats, "children", _hidden.stage.numChildren);
        _hidden.dispose();
      });
    }

    private function get box():DisplayObjectContainer {
      return _instance.stage.getChildAt(_instance.stage.numChildren - 1) as DisplayObjectContainer;
    }

    private function onRoot():void {
      trace("root created: children", _instance.stage.numChildren, "box on top", box != _instance.root,
            "at", box.x, box.y, "size", box.width, box.height, "touchable", box.touchable);
      describe("added");
      _instance.root.addEventListener(Event.ENTER_FRAME, onEnterFrame);
    }

    // The box's state after the previous frame: the root hears each frame before the box does.
    private function onEnterFrame():void {
      ++_frame;
      if (CHANGING_FRAMES.indexOf(_frame) >= 0) _instance.root.x += 1;
      describe("frame " + _frame);
      if (_frame == 20) placements();
    }

    private function describe(label:String):void {
      var lines:Array = TextField(box.getChildAt(1)).text.split("\n");
      var memory:Number = Number(String(lines[1]).substr(5));
      var expectedMemory:Number = System.totalMemory * 9.54e-7;
      var memoryShown:Boolean = /^MEM: (\d+\.\d|\d\d\d+)$/.test(lines[1]) && Math.abs(memory - expectedMemory) < expectedMemory * 0.25;
      trace(label + ":", lines[0], "|", memoryShown ? "MEM shown" : lines[1], "|", lines[2],
            "| background", Quad(box.getChildAt(0)).color.toString(16), "| drawn frames", _instance.frameID);
    }

    private function placements():void {
      var table:Array = [["left", "top", 1], ["right", "bottom", 2], ["center", "center", 1], ["right", "top", 0.5],
                         ["left", "bottom", 1], ["middle", "top", 1], ["right", "nowhere", 1]];
      for each (var row:Array in table) {
        attempt(row.join(" "), function ():* {
          _instance.showStatsAt(row[0], row[1], row[2]);
          return [box.x, box.y, box.width, box.height].join(",");
        });
        trace("  now at", box.x, box.y);
      }
      var shown:DisplayObject = box;
      _instance.showStats = false;
      trace("hidden: showStats", _instance.showStats, "parent", shown.parent, "children", _instance.stage.numChildren);
      _instance.stage.addChild(new Quad(5, 5));
      _instance.showStats = true;
      trace("shown again: same box on top", box == shown, "at", box.x, box.y, "children", _instance.stage.numChildren);
    }
  }
}

import skylark.display.Quad;
import skylark.display.Sprite;

class QuadRoot extends Sprite {
  public function QuadRoot() { addChild(new Quad(20, 20, 0xff0000)); }
}
