package seed {
  public class Main {
    public function Main() { trace("seed movie"); }
  }
}
