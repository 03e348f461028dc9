// A clip's text snapshot over two static texts: the joined text with and without line endings, the
// search, the selection, the glyph near a point and the run information, whose positions follow
// the glyph advances the movie was made with.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.text.TextSnapshot;

  public class text_snapshot extends MovieClip {
    public var inner:MovieClip;

    public function text_snapshot() {
      var snapshot:TextSnapshot = textSnapshot;
      trace("count", snapshot.charCount);
      var reads:Array = [[0, 0, false], [5, 2, false], [0, 8, false], [0, 100, false], [-3, 3, false],
                         [0, 9, true], [3, 12, true], [10, 13, true], [60, 70, false]];
      for each (var read:Array in reads) {
        trace("getText", read.join(" "), JSON.stringify(snapshot.getText(read[0], read[1], read[2])));
      }
      var finds:Array = [[0, "lo", true], [0, "wor", false], [0, "wor", true], [4, "o", true], [9, "ode", true],
                         [0, "", true], [12, "rode!", true], [-1, "H", true], [14, "e", true]];
      for each (var find:Array in finds) {
        trace("findText", find.join(" "), snapshot.findText(find[0], find[1], find[2]));
      }
      trace("null find", errorOf(function():void { snapshot.findText(0, null, true); }));

      snapshot.setSelected(2, 1, true);
      trace("selected after 2..1", snapshot.getSelected(0, 14), JSON.stringify(snapshot.getSelectedText()));
      snapshot.setSelected(3, 7, true);
      snapshot.setSelected(11, 13, true);
      trace("selection", snapshot.getSelected(0, 1), snapshot.getSelected(3, 3), snapshot.getSelected(7, 8),
            snapshot.getSelected(8, 11));
      trace("selected text", JSON.stringify(snapshot.getSelectedText(false)), JSON.stringify(snapshot.getSelectedText(true)));
      snapshot.setSelected(0, 100, false);
      trace("cleared", snapshot.getSelected(0, 14), JSON.stringify(snapshot.getSelectedText()));
      snapshot.setSelectColor(0x12345678);
      // The selection lies in the static texts: a new snapshot clears it, and snapshots share it.
      snapshot.setSelected(0, 1, true);
      var second:TextSnapshot = textSnapshot;
      trace("new snapshot clears", snapshot.getSelected(0, 1));
      second.setSelected(4, 5, true);
      trace("shared", snapshot.getSelected(4, 5), JSON.stringify(snapshot.getSelectedText()));
      second.setSelected(0, 14, false);

      // Inside "e" of "Hello" and "r" of "rode", between the texts (nearest "d" of "World"), and far away.
      var hits:Array = [[26, 15, 0], [29, 15, 0], [126, 15, 0], [100, 45, 0], [100, 45, 40], [200, 99, 5], [200, 99, 40000]];
      for each (var hit:Array in hits) trace("hitTestTextNearPos", hit.join(" "), snapshot.hitTestTextNearPos(hit[0], hit[1], hit[2]));

      // Pen positions from the advances: "Hello" at 10 on y 20, "World" at 10 on y 50, "rode" at 120 on y 20.
      var expected:Array = [];
      for each (var run:Array in [[10, 20, [14, 11, 5, 5, 12]], [10, 50, [19, 12, 8, 5, 12]], [120, 20, [7, 12, 12, 11]]]) {
        var x:Number = run[0];
        for each (var advance:int in run[2]) {
          expected.push([x, run[1]]);
          x += advance;
        }
      }
      snapshot.setSelected(1, 2, true);
      var infos:Array = snapshot.getTextRunInfo(0, 100);
      trace("run info", infos.length);
      var placed:Boolean = true;
      for (var i:int = 0; i < infos.length; ++i) {
        placed &&= infos[i].matrix_tx == expected[i][0] && infos[i].matrix_ty == expected[i][1];
      }
      trace("positions follow the advances", placed);
      for each (var index:int in [0, 1, 5, 10]) {
        var info:Object = infos[index];
        var names:Array = [];
        for (var name:String in info) names.push(name);
        names.sort();
        var fields:Array = [];
        for each (name in names) {
          var value:* = info[name];
          fields.push(name + "=" + (value is Number ? Math.round(value * 100) / 100 : value));
        }
        trace("glyph", index, fields.join(" "));
      }
      trace("run info 3..1", snapshot.getTextRunInfo(3, 1).length, "beyond", snapshot.getTextRunInfo(50, 60).length);

      addEventListener(Event.ENTER_FRAME, onceInner);
    }

    // A clip of the timeline with one text, found again by its name until it leaves the tree.
    private function onceInner(event:Event):void {
      removeEventListener(Event.ENTER_FRAME, onceInner);
      var innerSnapshot:TextSnapshot = inner.textSnapshot;
      trace("inner", innerSnapshot.charCount, innerSnapshot.getText(0, 3), innerSnapshot.hitTestTextNearPos(5, 15, 0));
      removeChild(inner);
      trace("removed", innerSnapshot.charCount, JSON.stringify(innerSnapshot.getText(0, 3)),
            innerSnapshot.findText(0, "de", true), innerSnapshot.hitTestTextNearPos(5, 15, 0),
            innerSnapshot.getTextRunInfo(0, 3).length, innerSnapshot.getSelected(0, 4));
      addChild(inner);
      trace("added again", innerSnapshot.getText(0, 3, true));
      // A clip made by script has no timeline and so no snapshot.
      trace("script clip", new MovieClip().textSnapshot, new Sprite().textSnapshot);
      trace("stage", errorOf(function():void { stage.textSnapshot; }));
    }

    private static function errorOf(action:Function):String {
      try {
        action();
      } catch (error:Error) {
        return error.name + " " + error.errorID;
      }
      return "none";
    }
  }
}
