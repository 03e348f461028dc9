// Loops whose tests read fields, a Vector's length and a file-level var: the body's own reads of the
// same values see what the body (or a call in it) changed on the turn before, whether it replaced the
// Vector, grew or shrank it, or changed the bound; do-while and continue take the same back edges.
package {
  public var limit:int = 3;

  public class Item {
    public var value:int;
    public function Item(value:int) { this.value = value; }
    public function run(list:List):void { list.total += value; }
  }
  public class Growing extends Item {
    public function Growing(value:int) { super(value); }
    override public function run(list:List):void {
      list.total += value;
      if (list.items.length < 6) list.items.push(new Item(value * 10));
    }
  }
  public class Replacing extends Item {
    public function Replacing(value:int) { super(value); }
    override public function run(list:List):void {
      list.total += value;
      list.items = Vector.<Item>([new Item(1000), new Item(2000), new Item(3000)]);
    }
  }
  public class Shrinking extends Item {
    public function Shrinking(value:int) { super(value); }
    override public function run(list:List):void {
      list.total += value;
      list.items.length = 2;
    }
  }

  public class List {
    public var items:Vector.<Item> = new Vector.<Item>();
    public var total:int = 0;
    public var bound:int = 0;
    public function runAll():int {
      for (var i:int = 0; i < items.length; i++) items[i].run(this);
      return total;
    }
    public function runToBound():int {
      var i:int = 0;
      while (i < bound) {
        total += i;
        if (i == 2) bound = 5;
        i++;
      }
      return total;
    }
    public function runBackwards():int {
      var i:int = items.length - 1;
      do {
        if (items[i].value == 2) { i--; continue; }
        total += items[i].value;
        i--;
      } while (i >= 0 && i < items.length);
      return total;
    }
  }

  public function made(kinds:String):List {
    var list:List = new List();
    for (var k:int = 0; k < kinds.length; k++) {
      var c:String = kinds.charAt(k);
      var value:int = k + 1;
      list.items.push(c == "g" ? new Growing(value) : c == "r" ? new Replacing(value) : c == "s" ? new Shrinking(value) : new Item(value));
    }
    return list;
  }

  trace("plain", made("iii").runAll());
  trace("growing", made("igi").runAll());
  trace("replacing", made("iri").runAll());
  trace("shrinking", made("isii").runAll());
  trace("empty", made("").runAll());
  var bounded:List = new List();
  bounded.bound = 3;
  trace("bound raised", bounded.runToBound());
  trace("backwards", made("iiii").runBackwards());
  var turns:int = 0;
  for (var n:int = 0; n < limit; n++) {
    turns++;
    if (n == 1) limit = 6;
  }
  trace("file var bound", turns, limit);
}
