// Children by index: the argument checks in their order with their errors, the order of the child
// list after each operation, lookups by name and containment, the objects under a point, and the tree
// events a move raises.
package {
  import lumio.display.DisplayObject;
  import lumio.display.DisplayObjectContainer;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.display.Stage;
  import lumio.events.Event;
  import lumio.geom.Point;
  import lumio.utils.Dictionary;

  public class container_children extends MovieClip {
    public function container_children() {
      labels[this] = "document";
      checkErrors();
      checkOrder();
      checkLookups();
      checkObjectsUnderPoint();
      checkEvents();
    }

    // Labels of the sprites the cases make, by object.
    private static var labels:Dictionary = new Dictionary();

    private static function named(label:String):Sprite {
      var sprite:Sprite = new Sprite();
      labels[sprite] = label;
      return sprite;
    }

    private static function labelOf(object:DisplayObject):String {
      return object == null ? "null" : labels[object];
    }

    private static function names(container:DisplayObjectContainer):String {
      var list:Array = [];
      for (var i:int = 0; i < container.numChildren; i++) list.push(labelOf(container.getChildAt(i)));
      return list.join(",");
    }

    private static function attempt(label:String, operation:Function):void {
      try {
        operation();
        trace(label + ": ok");
      } catch (e:Error) {
        trace(label + ": " + e);
      }
    }

    private function checkErrors():void {
      var box:Sprite = named("box");
      var inner:Sprite = named("inner");
      var stranger:Sprite = named("stranger");
      var empty:Sprite = named("empty");
      box.addChild(inner);
      var cases:Array = [
        ["addChild(null)", function():void { box.addChild(null); }],
        ["addChild(stage)", function():void { box.addChild(parent); }],
        ["stage adds itself", function():void { parent.addChildAt(parent, 0); }],
        ["addChild(this)", function():void { box.addChild(box); }],
        ["addChild(ancestor)", function():void { inner.addChild(box); }],
        ["addChildAt(count + 1)", function():void { box.addChildAt(stranger, 2); }],
        ["addChildAt(-1)", function():void { box.addChildAt(stranger, -1); }],
        ["addChildAt(0) on empty", function():void { empty.addChildAt(named("first"), 0); }],
        ["removeChild(stranger)", function():void { box.removeChild(stranger); }],
        ["removeChild(null)", function():void { box.removeChild(null); }],
        ["removeChildAt(5)", function():void { box.removeChildAt(5); }],
        ["removeChildren(0, 0) on none", function():void { stranger.removeChildren(0, 0); }],
        ["removeChildren(2, 1)", function():void { box.removeChildren(2, 1); }],
        ["removeChildren(-1)", function():void { box.removeChildren(-1); }],
        ["removeChildren() on none", function():void { stranger.removeChildren(); }],
        ["getChildAt(-1)", function():void { box.getChildAt(-1); }],
        ["getChildAt(count)", function():void { box.getChildAt(1); }],
        ["getChildIndex(stranger)", function():void { box.getChildIndex(stranger); }],
        ["setChildIndex(count)", function():void { box.setChildIndex(inner, 1); }],
        ["setChildIndex(stranger)", function():void { box.setChildIndex(stranger, 0); }],
        ["swapChildren(stranger)", function():void { box.swapChildren(inner, stranger); }],
        ["swapChildrenAt(0, 9)", function():void { box.swapChildrenAt(0, 9); }],
        ["getChildByName(null)", function():void { box.getChildByName(null); }],
        ["contains(null)", function():void { box.contains(null); }]
      ];
      for each (var row:Array in cases) attempt(row[0], row[1]);
      trace("box after the failures: " + names(box) + "; empty: " + names(empty));
    }

    private function checkOrder():void {
      var box:Sprite = named("box");
      var a:Sprite = named("a");
      var b:Sprite = named("b");
      var c:Sprite = named("c");
      var d:Sprite = named("d");
      var steps:Array = [
        ["addChild a, b, c", function():* { box.addChild(a); box.addChild(b); return box.addChild(c) == c; }],
        ["addChildAt(d, 1)", function():* { return box.addChildAt(d, 1) == d; }],
        ["addChildAt(a, count)", function():* { return box.addChildAt(a, box.numChildren) == a; }],
        ["setChildIndex(a, 0)", function():* { box.setChildIndex(a, 0); }],
        ["swapChildren(a, c)", function():* { box.swapChildren(a, c); }],
        ["swapChildrenAt(0, 3)", function():* { box.swapChildrenAt(0, 3); }],
        ["swapChildrenAt(1, 1)", function():* { box.swapChildrenAt(1, 1); }],
        ["removeChildAt(0)", function():* { return labelOf(box.removeChildAt(0)); }],
        ["addChild(b) again", function():* { box.addChild(b); }],
        ["removeChild(c)", function():* { return box.removeChild(c) == c && c.parent == null; }],
        ["getChildIndex(b)", function():* { return box.getChildIndex(b); }],
        ["removeChildren(1)", function():* { box.removeChildren(1); }],
        ["removeChildren()", function():* { box.removeChildren(); }]
      ];
      for each (var row:Array in steps) {
        var answer:* = row[1]();
        trace(row[0] + " -> " + names(box) + (answer === undefined ? "" : " (" + answer + ")"));
      }
    }

    private function checkLookups():void {
      var box:Sprite = named("box");
      var other:Sprite = named("other");
      var grandchild:Sprite = named("grandchild");
      box.addChild(other);
      other.addChild(grandchild);
      trace("getChildByName(missing): " + box.getChildByName("missing"));
      var containment:Array = [["itself", box], ["child", other], ["grandchild", grandchild], ["stranger", named("x")]];
      for each (var row:Array in containment) trace("contains " + row[0] + ": " + box.contains(row[1]));
      // A child taken by another container leaves the first.
      var taker:Sprite = named("taker");
      taker.addChild(other);
      trace("after the move: box " + names(box) + ", taker " + names(taker) + ", parent " + labelOf(other.parent));
      var stage:DisplayObjectContainer = parent;
      trace("the document's parent is the stage: " + (stage is Stage) + ", its first child: " +
            (stage.getChildAt(0) == this) + ", numChildren " + stage.numChildren);
    }

    private static function square(label:String, x:Number, y:Number, side:Number):Shape {
      var shape:Shape = new Shape();
      labels[shape] = label;
      shape.graphics.beginFill(0x808080);
      shape.graphics.drawRect(x, y, side, side);
      return shape;
    }

    // What lies under a stage point, from the lowest object to the topmost: shapes, sprites with
    // graphics of their own (the container itself among them), nothing hidden.
    private function checkObjectsUnderPoint():void {
      var board:Sprite = named("board");
      board.graphics.beginFill(0xFFFFFF);
      board.graphics.drawRect(0, 0, 40, 40);
      board.x = 100;
      board.addChild(square("low", 0, 0, 20));
      var nest:Sprite = named("nest");
      nest.x = 10;
      nest.addChild(square("nested", 0, 0, 20));
      board.addChild(nest);
      var hidden:Shape = square("hidden", 0, 0, 40);
      hidden.visible = false;
      board.addChild(hidden);
      var points:Array = [
        ["(115, 5)", 115, 5],
        ["(105, 5)", 105, 5],
        ["(110.9, 5.9) cut to (110, 5), on the nested square's left edge", 110.9, 5.9],
        ["(135, 35)", 135, 35],
        ["(5, 5) outside", 5, 5]
      ];
      for each (var row:Array in points) {
        var found:Array = board.getObjectsUnderPoint(new Point(row[1], row[2]));
        var list:Array = [];
        for each (var object:DisplayObject in found) list.push(labelOf(object));
        trace("under " + row[0] + ": " + list.join(",") + "; inaccessible " +
              board.areInaccessibleObjectsUnderPoint(new Point(row[1], row[2])));
      }
      attempt("getObjectsUnderPoint(null)", function():void { board.getObjectsUnderPoint(null); });
    }

    private function checkEvents():void {
      var outer:Sprite = named("outer");
      var inner:Sprite = named("inner");
      outer.addChild(inner);
      var types:Array = [Event.ADDED, Event.REMOVED, Event.ADDED_TO_STAGE, Event.REMOVED_FROM_STAGE];
      for each (var listened:DisplayObject in [outer, inner]) {
        for each (var type:String in types) {
          listened.addEventListener(type, function(e:Event):void {
            trace("  " + e.type + " at " + labelOf(e.currentTarget as DisplayObject) + " for " +
                  labelOf(e.target as DisplayObject));
          });
        }
      }
      var holder:Sprite = named("holder");
      addChild(holder);
      var moves:Array = [
        ["to the stage", function():void { addChild(outer); }],
        ["within its parent", function():void { addChildAt(outer, 0); }],
        ["to another parent on the stage", function():void { holder.addChild(outer); }],
        ["off the stage", function():void { holder.removeChild(outer); }],
        ["inner removed off stage", function():void { outer.removeChildAt(0); }]
      ];
      for each (var row:Array in moves) {
        trace(row[0] + ":");
        row[1]();
      }
    }
  }
}
