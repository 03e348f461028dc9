// The text of the static texts directly inside one movie clip, read as one sequence of characters:
// counted, read, searched, selected, hit tested near a point and described glyph by glyph. The
// snapshot keeps the path of instance names from the top of the clip's tree down to the clip and
// finds the clip and its static texts (by depth) again for every operation that reads glyphs, so it
// keeps working while the tree changes and answers nothing once the clip is gone or renamed.
package lumio.text {
  import lumio.display.DisplayObjectContainer;

  public namespace lumio_text_snapshot = "lumio:text-snapshot";

  [native(cls="TextSnapshotClass", methods="auto")]
  public class TextSnapshot {
    // The deepest clip a snapshot reaches below the top of its tree.
    private static const MAX_LEVELS:int = 32;

    private var root:DisplayObjectContainer;
    private var path:Array = [];
    // The static texts in tab order (stable, texts without a tab index first): {depth, tabIndex,
    // count, offset}; the joined text keeps child order.
    private var items:Array = [];
    private var joined:String = "";
    private var total:int = 0;

    public function TextSnapshot() {
      super();
    }

    // The static texts among the clip's children, in child order, each as [depth, tabIndex, text];
    // null when the clip is not a movie clip or a text cannot be read.
    private static native function staticTexts(clip:DisplayObjectContainer):Array;
    // The static text at depth with "\n" at its line ends; null when it is gone.
    private static native function linedText(clip:DisplayObjectContainer, depth:int):String;
    // The selection of the static text at depth, a text of count glyphs: glyphs first..last
    // selected or cleared, whether one of first..last is selected, the highlight colour.
    private static native function selectGlyphs(clip:DisplayObjectContainer, depth:int, count:int, first:int,
                                                last:int, select:Boolean):void;
    private static native function glyphsSelected(clip:DisplayObjectContainer, depth:int, first:int, last:int):Boolean;
    private static native function colorGlyphs(clip:DisplayObjectContainer, depth:int, count:int, color:int):void;
    // Appends the run information of glyphs first..last of the static text at depth; false when it
    // is gone or cannot report.
    private static native function runInfo(clip:DisplayObjectContainer, depth:int, first:int, last:int,
                                           out:Array):Boolean;
    // The index (plus base) of the glyph of the static text at depth whose box holds the point
    // (twips of the clip), or -1; with best ([squared distance, index]) the nearest glyph centre is kept.
    private static native function glyphAt(clip:DisplayObjectContainer, depth:int, x:int, y:int, base:int,
                                           best:Array):int;

    lumio_text_snapshot function bind(container:DisplayObjectContainer):Boolean {
      var texts:Array = staticTexts(container);
      if (texts == null) return false;
      root = container;
      while (root.parent != null) {
        path.unshift(root.name);
        root = root.parent;
      }
      if (path.length > MAX_LEVELS) return false;
      for (var i:int = 0; i < texts.length; ++i) {
        var text:String = texts[i][2];
        items.push({depth: texts[i][0], tabIndex: texts[i][1], count: text.length, offset: 0});
        joined += text;
      }
      total = joined.length;
      // A stable exchange sort by tab index.
      for (var a:int = 1; a < items.length; ++a) {
        for (var b:int = a; b > 0 && items[b - 1].tabIndex > items[b].tabIndex; --b) {
          var held:Object = items[b];
          items[b] = items[b - 1];
          items[b - 1] = held;
        }
      }
      var offset:int = 0;
      for each (var item:Object in items) {
        item.offset = offset;
        offset += item.count;
      }
      // A new snapshot starts unselected.
      for each (item in items) selectGlyphs(container, item.depth, item.count, 0, item.count - 1, false);
      return true;
    }

    public function get charCount():int { return total; }

    // The clip found again by its path; null once a level is missing.
    private function get clip():DisplayObjectContainer {
      var node:DisplayObjectContainer = root;
      for (var i:int = 0; i < path.length && node != null; ++i) node = node.getChildByName(path[i]) as DisplayObjectContainer;
      return node;
    }

    // Each item that overlaps the normalised range first..last, with its local range.
    private function eachInRange(first:int, last:int, visit:Function):void {
      if (total == 0) return;
      var d:int = Math.min(Math.max(first, 0), total - 1);
      var e:int = Math.min(Math.max(last, first, 0), total - 1);
      for each (var item:Object in items) {
        if (item.offset + item.count > d && item.offset <= e) {
          visit(item, Math.max(d - item.offset, 0), Math.min(e - item.offset, item.count - 1));
        }
        if (item.offset + item.count > e) return;
      }
    }

    public function findText(beginIndex:int, textToFind:String, caseSensitive:Boolean):int {
      if (textToFind == null) Error.throwError(TypeError, 2007, "textToFind");
      if (joined.length == 0 || beginIndex < 0 || beginIndex >= joined.length || textToFind.length == 0) return -1;
      if (caseSensitive) return joined.indexOf(textToFind, beginIndex);
      return joined.toLowerCase().indexOf(textToFind.toLowerCase(), beginIndex);
    }

    public function getSelected(beginIndex:int, endIndex:int):Boolean {
      var found:DisplayObjectContainer = clip;
      if (found == null) return false;
      var any:Boolean = false;
      eachInRange(beginIndex, endIndex - 1, function(item:Object, from:int, to:int):void {
        any ||= glyphsSelected(found, item.depth, from, to);
      });
      return any;
    }

    public function setSelected(beginIndex:int, endIndex:int, select:Boolean):void {
      var found:DisplayObjectContainer = clip;
      if (found == null) return;
      eachInRange(beginIndex, endIndex - 1, function(item:Object, from:int, to:int):void {
        selectGlyphs(found, item.depth, item.count, from, to, select);
      });
    }

    // The low 24 bits are red, green and blue; alpha is always full.
    public function setSelectColor(hexColor:uint = 0xFFFF00):void {
      var found:DisplayObjectContainer = clip;
      if (found == null) return;
      for each (var item:Object in items) colorGlyphs(found, item.depth, item.count, int(0xFF000000 | (hexColor & 0xFFFFFF)));
    }

    public function getText(beginIndex:int, endIndex:int, includeLineEndings:Boolean = false):String {
      if (total == 0 || clip == null) return "";
      if (!includeLineEndings) {
        var d:int = Math.min(Math.max(beginIndex, 0), total - 1);
        var e:int = Math.min(Math.max(endIndex, beginIndex, 0), total - 1);
        return joined.substring(d, e + 1);
      }
      var out:String = "";
      var contributed:Boolean = false;
      eachInRange(beginIndex, endIndex, function(item:Object, from:int, to:int):void {
        var text:String = linedGlyphs(item, from, to);
        if (contributed) out += "\n";
        out += text;
        contributed = true;
      });
      return out;
    }

    // Glyphs from..to of an item's static text, with "\n" at its line ends.
    private function linedGlyphs(item:Object, from:int, to:int):String {
      var text:String = linedText(clip, item.depth);
      if (text == null) return "";
      var out:String = "";
      var glyph:int = 0;
      for (var i:int = 0; i < text.length && glyph <= to; ++i) {
        var unit:String = text.charAt(i);
        if (unit == "\n") {
          if (glyph > from) out += unit;
          continue;
        }
        if (glyph >= from) out += unit;
        ++glyph;
      }
      return out;
    }

    public function getSelectedText(includeLineEndings:Boolean = false):String {
      var out:String = "";
      var found:DisplayObjectContainer = clip;
      if (found == null) return out;
      var lastItem:Object = null;
      for each (var item:Object in items) {
        // The item's glyphs as its static text now reads, one unit each (read once per item).
        var units:String = null;
        for (var i:int = 0; i < item.count; ++i) {
          if (!glyphsSelected(found, item.depth, i, i)) continue;
          if (!includeLineEndings) {
            out += joined.charAt(item.offset + i);
            continue;
          }
          if (units == null) {
            var text:String = linedText(found, item.depth);
            units = text == null ? "" : text.split("\n").join("");
          }
          if (lastItem != null && lastItem != item) out += "\n";
          out += units.charAt(i);
          lastItem = item;
        }
      }
      return out;
    }

    // x and y in pixels of the clip.
    public function hitTestTextNearPos(x:Number, y:Number, maxDistance:Number = 0):Number {
      var px:int = int(x * 20);
      var py:int = int(y * 20);
      var allowed:Number = Math.abs(maxDistance) >= 32767 ? 32767 : int(maxDistance * 20);
      var best:Array = allowed != 0 ? [2147483647, -1] : null;
      var found:DisplayObjectContainer = clip;
      for each (var item:Object in items) {
        var hit:int = glyphAt(found, item.depth, px, py, item.offset, best);
        if (hit >= 0) return hit;
      }
      if (best != null && best[1] >= 0 && allowed * allowed >= best[0]) return best[1];
      return -1;
    }

    public function getTextRunInfo(beginIndex:int, endIndex:int):Array {
      var out:Array = [];
      var failed:Boolean = false;
      var found:DisplayObjectContainer = clip;
      eachInRange(beginIndex, endIndex, function(item:Object, from:int, to:int):void {
        if (!failed) failed = !runInfo(found, item.depth, from, to, out);
      });
      return out;
    }
  }
}
