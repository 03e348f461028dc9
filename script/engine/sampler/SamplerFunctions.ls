// The sampling profiler's script interface.
package lumio.sampler {
  // The recorded samples (Sample, NewObjectSample and DeleteObjectSample objects) for a for each loop;
  // undefined without samples.
  public function getSamples():* { return _getSamples(ClassFactory); }
  // -1 without a sampler.
  public native function getSampleCount():Number;
  public native function startSampling():void;
  public native function stopSampling():void;
  public native function pauseSampling():void;
  public native function clearSamples():void;
  public native function sampleInternalAllocs(b:Boolean):void;
  // The sampler calls f through a wrapper that answers whether f returned normally (what it threw is
  // dropped). This sampler keeps no callback: samples are read with getSamples.
  public function setSamplerCallback(f:Function):void {
    _setSamplerCallback(f == null ? null : function():Boolean {
      try {
        f();
      } catch (thrown:*) {
        return false;
      }
      return true;
    });
  }
  // The memory a value uses, in bytes.
  public native function getSize(o:*):Number;
  // The names of the members o's traits declare (of its instances, for a class and instanceNames).
  public native function getMemberNames(o:Object, instanceNames:Boolean = false):*;
  public native function getLexicalScopes(obj:Function):Array;
  public native function getSavedThis(obj:Function):Object;
  // The string a dependent string shows a stretch of; null for any other string.
  public native function getMasterString(str:String):String;
  // Whether the first binding of the name along obj's class chain is a getter, a setter or both.
  public native function isGetterSetter(obj:*, qname:QName):Boolean;
  // How often the method (the getter, the setter) of that name was entered since the sampler was
  // attached; for a class and a null name, its constructor. With a null obj the name is looked up among
  // the global definitions. -1 without a sampler or such a method.
  public function getInvocationCount(obj:Object, qname:QName):Number { return _getInvocationCount(obj, qname, 0); }
  public function getGetterInvocationCount(obj:Object, qname:QName):Number { return _getInvocationCount(obj, qname, 1); }
  public function getSetterInvocationCount(obj:Object, qname:QName):Number { return _getInvocationCount(obj, qname, 2); }

  native function _getSamples(cf:Class):*;
  native function _setSamplerCallback(f:Function):void;
  native function _sampledType(id:Number):Class;
  native function _sampledObject(id:Number):*;
  native function _getInvocationCount(obj:*, qname:QName, kind:int):Number;

  // The iterator classes are defined before the natives above make objects of them.
  SampleBufferIterator;
  MemberNameIterator;
}
