// The class that stands for any type: a type test against it accepts every value.
package {
  public class Dynamic {
    public function Dynamic() {}
  }
}
