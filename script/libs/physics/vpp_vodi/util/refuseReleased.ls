// Refuses an operation on a public object that was already given back to its pool, with the error
// a released Vec2 meets at its missing record: taking it twice would hand one object to two users.
package vpp_vodi.util {
  public function refuseReleased():void {
    throw new TypeError("Error #1009: Cannot access a property or method of a null object reference.", 1009);
  }
}
