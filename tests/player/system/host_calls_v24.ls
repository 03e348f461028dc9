// A root movie of version 24 quotes text for a page the older way: only line feeds, carriage returns,
// double quotes and backslashes are escaped (a tab stays a tab), an error's text alike. A text ending
// in a backslash, or an error holding quotes, still makes one closed literal.
package {
  import lumio.display.MovieClip;
  import lumio.external.ExternalInterface;

  public class host_calls_v24 extends MovieClip {
    public function host_calls_v24() {
      trace(ExternalInterface._quotedStringFromString("tab\tslash/quote\"back\\nl\ncr\rsoh\u0001"));
      trace(ExternalInterface._quotedStringFromError(new Error("a\t\"b\"")));
      trace(ExternalInterface._callScript(null, "f", ["end\\", "); stolen(); //"]));
    }
  }
}
