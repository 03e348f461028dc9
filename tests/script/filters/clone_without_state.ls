// The filters whose clone has nothing to copy: the base class, and a shader filter, which keeps its
// state natively and does not override clone. Neither constructor reaches a native without arguments.
import lumio.filters.BitmapFilter;
import lumio.filters.ShaderFilter;

var base:BitmapFilter = new BitmapFilter();
var shaderFilter:ShaderFilter = new ShaderFilter();
trace("BitmapFilter clone", base.clone());
trace("ShaderFilter clone", shaderFilter.clone(), shaderFilter is BitmapFilter);
trace("ShaderFilter given a null shader", new ShaderFilter(null).clone());
