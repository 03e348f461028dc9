// User namespaces: qualified access, use namespace, namespaces as values, private and
// internal members.
namespace english = "http://example.com/english";
namespace french = "http://example.com/french";
class Greeter {
  english function hello():String { return "hello"; }
  french function hello():String { return "bonjour"; }
  private function hidden():String { return "hidden"; }
  public function callHidden():String { return hidden(); }
  internal var note:String = "internal";
}
var g:Greeter = new Greeter();
trace(g.english::hello(), g.french::hello());
use namespace french;
trace(g.hello());
var ns:Namespace = english;
trace(g.ns::hello());
trace(g.callHidden(), g.note);
