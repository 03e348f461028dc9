// A movie program's document class that uses a library block the program links: a static function of
// the library and a class of its own that extends one of the library's (translated typed against the
// library, as the build demands).
package {
  import lumio.display.MovieClip;

  import samplelib.Phrases;
  import samplelib.SampleFailure;

  public class library_sample extends MovieClip {
    public function library_sample() {
      trace(Phrases.join("formatted", "the library"));
      var error:Error = new SampleError("a library class's subclass");
      trace(error.message, error is SampleFailure, error.errorID);
    }
  }

  class SampleError extends SampleFailure {
    public function SampleError(message:String) {
      super(message, 7);
    }
  }
}
