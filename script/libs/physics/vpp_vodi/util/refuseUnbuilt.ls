// The error of an operation whose engine part does not exist yet: the VM's not-implemented error.
package vpp_vodi.util {
  public function refuseUnbuilt(name:String):* {
    throw new Error("Error #1001: The method " + name + " is not implemented.", 1001);
  }
}
