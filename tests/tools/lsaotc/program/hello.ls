// A program built into its own executable by lumio_script_program: two scripts, the second one the
// entry point, compiled ahead of time.
package greeting {
  public class Greeter {
    private var name:String;
    public function Greeter(name:String) { this.name = name; }
    public function greet(times:int):String {
      var parts:Array = [];
      for (var i:int = 0; i < times; i++) parts.push("hello " + name);
      return parts.join(", ");
    }
  }
}
