// Reflection by class name over the VM's own functions. A type description also names the alias the
// value's class is registered under for serialisation.
package lumio.utils {
  public function getQualifiedClassName(value:*):String { return vexcore.getQualifiedClassName(value); }
  public function getQualifiedSuperclassName(value:*):String { return vexcore.getQualifiedSuperclassName(value); }

  public function describeType(value:*):XML {
    var description:XML = vexcore.describeType(value, vexcore.LUMIO10_FLAGS);
    var alias:String = getAliasName(value);
    if (alias != null) description.@alias = alias;
    return description;
  }

  // The alias of the value's class (of the class itself for a class), or null.
  internal native function getAliasName(value:*):String;
}
