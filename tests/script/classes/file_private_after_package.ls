// Definitions outside the package, written after it, are seen from the package's class: a class used
// as a type, constructed and read for a static, extended by another file-private class, a function
// and a variable of the file.
package {
  public class Owner {
    public function Owner() {
      var helper:Helper = new Helper();
      var special:Helper = new SpecialHelper();
      trace(helper.name(), special.name(), Helper.KIND, special is Helper);
      trace(describe(helper), counter);
    }
  }
}
class Helper {
  public static const KIND:String = "helper";
  public function name():String { return "plain"; }
}
class SpecialHelper extends Helper {
  override public function name():String { return "special"; }
}
function describe(helper:Helper):String { return "a " + helper.name() + " helper"; }
var counter:int = 7;
new Owner();
