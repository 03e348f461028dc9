// A class's own code names the class before the script has stored it under its name: the class
// initialiser makes a Vector.<Self> and a Self whose constructor reads the class's statics through its
// name, and static methods use both, directly and when called as values; a subclass's initialiser
// runs a constructor that names both classes; instance code and code outside the class see the same
// class object.
package {
  public class Node {
    private static const PREFIX:String = "node ";
    public static const ROOT:Node = new Node("root");
    private static var all:Vector.<Node> = new Vector.<Node>();
    private static var kind:Class = Node;
    public var label:String;

    public var shown:String;

    public function Node(label:String) {
      this.label = label;
      shown = Node.PREFIX + label;
    }

    public static function make(label:String):Node {
      var made:Node = new Node(label);
      all.push(made);
      return made;
    }
    public static function count():int { return all.length; }
    public static function isOwnClass(value:Class):Boolean { return value === Node && kind === Node; }
    public function sameClass():Boolean { return kind === Node; }
  }
}

package {
  public class Leaf extends Node {
    public static const FIRST:Leaf = new Leaf("first");
    private static const SUFFIX:String = "!";
    public var mark:String;

    public function Leaf(label:String) {
      super(label);
      mark = Leaf.SUFFIX + " " + (Node.ROOT === null) + " " + (Leaf.FIRST === null);
    }
  }
}
Node.make("a");
var maker:Function = Node.make;
maker("b");
trace(Node.ROOT.label, Node.count(), Node.ROOT is Node, Node.ROOT.shown);
trace(Node.isOwnClass(Node), new Node("c").sameClass());
var typed:Vector.<Node> = new Vector.<Node>();
typed.push(Node.ROOT);
trace(typed.length, typed[0].label);
trace(Leaf.FIRST.shown, Leaf.FIRST.mark, new Leaf("second").mark);
