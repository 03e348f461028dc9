// The public selection of callback types for a listener: the types it includes and excludes, as
// read-only views made on first use.
package vodi.callbacks {
  import vpp_vodi.callbacks.VPP_OptionType;

  public final class OptionType {
    public var vpp_inner:VPP_OptionType = null;

    public function OptionType(includes:* = null, excludes:* = null) {
      vpp_inner = new VPP_OptionType();
      vpp_inner.outer = this;
      if (includes != null) including(includes);
      if (excludes != null) excluding(excludes);
    }

    public function get includes():CbTypeList {
      if (vpp_inner.wrap_includes == null) vpp_inner.setup_includes();
      return vpp_inner.wrap_includes;
    }

    public function get excludes():CbTypeList {
      if (vpp_inner.wrap_excludes == null) vpp_inner.setup_excludes();
      return vpp_inner.wrap_excludes;
    }

    public function including(includes:*):OptionType {
      vpp_inner.append(vpp_inner.includes, includes);
      return this;
    }

    public function excluding(excludes:*):OptionType {
      vpp_inner.append(vpp_inner.excludes, excludes);
      return this;
    }

    public function toString():String {
      return "@{" + includes.toString() + " excluding " + excludes.toString() + "}";
    }
  }
}
