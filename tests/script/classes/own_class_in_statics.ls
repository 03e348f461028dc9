// A class's own static code names the class before the script has stored it under its name: the
// class initialiser makes a Vector.<Self> and a Self, and static methods use both, directly and when
// called as values; instance code and code outside the class see the same class object.
package {
  public class Node {
    public static const ROOT:Node = new Node("root");
    private static var all:Vector.<Node> = new Vector.<Node>();
    private static var kind:Class = Node;
    public var label:String;

    public function Node(label:String) { this.label = label; }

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
Node.make("a");
var maker:Function = Node.make;
maker("b");
trace(Node.ROOT.label, Node.count(), Node.ROOT is Node);
trace(Node.isOwnClass(Node), new Node("c").sameClass());
var typed:Vector.<Node> = new Vector.<Node>();
typed.push(Node.ROOT);
trace(typed.length, typed[0].label);
