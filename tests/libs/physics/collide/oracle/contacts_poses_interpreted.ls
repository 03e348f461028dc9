// The poses per pair kind of the interpreted oracle run: the first of the compiled run's seeded poses,
// enough to show that both ways compute the same contacts.
package {
  public const POSES_PER_KIND:int = 10000;
}
