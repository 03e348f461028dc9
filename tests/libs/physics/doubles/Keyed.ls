// An element for the ordered-set tests: a record of the set's element class that also carries the
// test's own fields (`key`, the node it sits in, a tag) as dynamic properties.
package doubles {
  import vpp_vodi.callbacks.VPP_CbSetPair;

  public dynamic class Keyed extends VPP_CbSetPair {
    public function Keyed(key:int, tag:String = null) {
      this.key = key;
      this.tag = tag;
    }
  }
}
