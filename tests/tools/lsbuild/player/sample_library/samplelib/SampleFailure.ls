// A class a program's own class extends: its constructor runs in the library's block.
package samplelib {
  public class SampleFailure extends Error {
    public function SampleFailure(message:String, id:int) {
      super(message, id);
    }
  }
}
