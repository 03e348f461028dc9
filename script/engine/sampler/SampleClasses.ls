// What the sampling profiler hands to script: samples with their stacks, and the iterators over the
// sample buffer and over an object's member names.
package lumio.sampler {
  // One frame of a sample's stack, the top of the stack first.
  public final class StackFrame {
    public var name:String;
    public var file:String;
    public var line:uint;
    public var scriptID:Number;

    public function toString():String {
      return name + "()" + (file != null && file.length > 0 ? "[" + file + ":" + line + "]" : "");
    }
  }

  // A stack sample: when it was taken (microseconds) and what ran.
  public class Sample {
    public var time:Number;
    public var stack:Array;
  }

  // An object's allocation and the size recorded with it.
  public final class NewObjectSample extends Sample {
    public var id:Number;
    // What the allocator recorded; 0 when it did not know the size.
    internal var recordedSize:Number = 0;

    // The bytes of the allocation; when the allocator did not know them, what the object uses now
    // (4 once it is gone).
    public function get size():Number {
      if (recordedSize != 0) return recordedSize;
      var sampled:* = object;
      return sampled === undefined ? 4 : getSize(sampled);
    }

    // The class of the object, while the samples are kept; null for an allocation a constructor never
    // claimed.
    public function get type():Class { return _sampledType(id); }
    // The object itself while it lives (the sample does not keep it alive), else undefined.
    public function get object():* { return _sampledObject(id); }
  }

  // The release of an object that an earlier NewObjectSample announced.
  public final class DeleteObjectSample extends Sample {
    public var id:Number;
    public var size:Number;
  }

  // The classes the sample iterator makes its objects of.
  internal final class ClassFactory {
    public static const StackFrameClass:Class = StackFrame;
    public static const SampleClass:Class = Sample;
    public static const NewObjectSampleClass:Class = NewObjectSample;
    public static const DeleteObjectSampleClass:Class = DeleteObjectSample;

    // The size a new-object sample's record holds.
    public static function recordSize(sample:NewObjectSample, size:Number):void { sample.recordedSize = size; }
  }

  // The samples recorded when it was made, in buffer order (for each); ends once the samples are cleared.
  [native(cls="SampleBufferIteratorClass", instance="SampleBufferIterator", methods="auto")]
  internal final class SampleBufferIterator {
  }

  // The qualified names of the members an object's traits declare, its own class first (for each).
  [native(cls="MemberNameIteratorClass", instance="MemberNameIterator", methods="auto")]
  internal final class MemberNameIterator {
  }
}
