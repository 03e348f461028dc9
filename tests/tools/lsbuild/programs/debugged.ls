// Compiled with file and line records: a debugger attached to the compiled program sees the names of
// area()'s registers and the lines of its body.
package {
  public function area(width:int, height:int):int {
    var product:int = width * height;
    return product;
  }
}
trace("area", area(3, 4));
