// Reflection by class name over the VM's own functions, and the alias a value's class is registered
// under for serialisation, which a type description names too.
package lumio.utils {
  public function getQualifiedClassName(value:*):String { return vexcore.getQualifiedClassName(value); }
  public function getQualifiedSuperclassName(value:*):String { return vexcore.getQualifiedSuperclassName(value); }

  // The definition a qualified name ("a.b.C", "a.b::C", "Vector.<a.b::C>") gives in the running code's
  // domain: ReferenceError 1065 when there is none.
  public native function getDefinitionByName(name:String):Object;

  public function describeType(value:*):XML {
    var description:XML = vexcore.describeType(value, vexcore.LUMIO10_FLAGS);
    var alias:String = getAliasName(value);
    if (alias != null) description.@alias = alias;
    return description;
  }

  // The alias the value's class is registered under (a class answers for its instances), or null.
  public native function getAliasName(value:*):String;
}
