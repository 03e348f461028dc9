// Dictionary: a dynamic object keyed by identity, optionally holding its keys weakly.
package lumio.utils {
  [native(cls="DictionaryClass", instance="DictionaryObject", methods="auto", create="class")]
  public dynamic class Dictionary {
    public function Dictionary(weakKeys:Boolean = false) { init(weakKeys); }

    private native function init(weakKeys:Boolean):void;

    // JSON writes a Dictionary as the text "Dictionary"; the function is not enumerable.
    Dictionary.prototype.toJSON = function(k:String):* { return "Dictionary"; };
    Object._dontEnumPrototype(Dictionary.prototype);
  }
}
