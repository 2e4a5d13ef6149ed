#!/usr/bin/perl
# Files written by SYNC20.dll read with Palm::PDB and Palm::Address, and files written by
# Palm::Address read (and rewritten) by SYNC20.dll. Argument: the folder of palm_pdbtool.exe.
use strict;
use warnings;
use File::Temp qw(tempdir);
use Palm::PDB;
use Palm::Address;

my $bin = shift or die "usage: interop.pl BIN_DIR\n";
my $dir = tempdir("palm_interop_XXXXXX", TMPDIR => 1, CLEANUP => 1);
(my $wdir = "Z:$dir") =~ s{/}{\\}g;
my ($passed, $failed) = (0, 0);

sub check {
    my ($ok, $what) = @_;
    if ($ok) { $passed++; print "ok - $what\n"; }
    else { $failed++; print "not ok - $what\n"; }
}

sub tool {
    open(my $fh, '-|', 'wine', "$bin/palm_pdbtool.exe", @_) or die "cannot run palm_pdbtool: $!\n";
    my @lines = map { s/\r?\n$//r } <$fh>;
    close($fh);
    check($? == 0, "palm_pdbtool $_[0] exits 0");
    return @lines;
}

sub attr_bits {
    my ($r) = @_;
    my $a = $r->{attributes};
    my $bits = 0;
    $bits |= 0x80 if $a->{Delete} || $a->{expunged};
    $bits |= 0x40 if $a->{Dirty} || $a->{dirty};
    $bits |= 0x10 if $a->{Secret} || $a->{private};
    $bits |= 0x08 if ($bits & 0x80) && $a->{archive};
    return $bits;
}

# --- SYNC20 writes, Palm::PDB and Palm::Address read.
my @ids = map { /^id (\d+)$/ ? $1 : () } tool('write', $wdir);
check(@ids == 3, "three new record ids");
my $pdb = Palm::PDB->new;
$pdb->Load("$dir/AddressDB.pdb");
check(ref($pdb) eq 'Palm::Address', "loaded as an Address Book database");
check($pdb->{name} eq 'AddressDB' && $pdb->{creator} eq 'addr' && $pdb->{type} eq 'DATA', "name, creator and type");
my @cats = map { $_->{name} } @{$pdb->{appinfo}{categories}}[0..2];
check("@cats" eq "Unfiled Business Personal", "categories of the application block");
my $recs = $pdb->{records};
check(@$recs == 3, "three records");
my $ann = $recs->[0];
check($ann->{id} == $ids[0] && $ann->{category} == 1 && attr_bits($ann) == 0x40, "first record: id, category 1, modified");
my $f = $ann->{fields};
check($f->{name} eq 'Lee' && $f->{firstName} eq 'Ann' && $f->{company} eq 'Talqo', "first record: names and company");
check($f->{phone1} eq '555-1234' && $f->{phone5} eq 'ann@example.com', "first record: phones");
check($f->{address} eq '1 Main St' && $f->{city} eq 'Springfield' && $f->{title} eq 'Boss', "first record: address and title");
check($f->{note} eq "line one\nline two", "first record: note");
my $bob = $recs->[1];
check($bob->{id} == $ids[1] && $bob->{category} == 2 && attr_bits($bob) == 0x10, "second record: id, category 2, private");
check($bob->{fields}{name} eq 'Smith' && $bob->{fields}{firstName} eq 'Bob', "second record: names");
check($recs->[2]{id} == $ids[2] && attr_bits($recs->[2]) == 0x88, "third record: deleted and archived");

# --- Palm::Address writes, SYNC20 reads and rewrites.
my $perl = Palm::Address->new;
$perl->{name} = 'PerlDB';
my @fixture = (
    [0x001234, 1, { Dirty => 1 }, { name => 'Wall', firstName => 'Larry', company => 'Camel Inc', phone2 => '555-0100' }],
    [0x001235, 3, { Secret => 1 }, { name => 'Private', note => "two\nlines" }],
    [0x001236, 0, {}, { name => 'Plain' }],
    [0x001237, 0, { expunged => 1, archive => 1 }, { name => 'Deleted' }],
);
for my $s (@fixture) {
    my $r = $perl->append_Record;
    $r->{id} = $s->[0];
    $r->{category} = $s->[1];
    $r->{attributes} = { %{$s->[2]} };
    $r->{fields}{$_} = $s->[3]{$_} for keys %{$s->[3]};
}
$perl->Write("$dir/PerlDB.pdb");

my @dump = tool('dump', $wdir, 'PerlDB');
my ($appinfo) = map { /^appinfo (\w*)$/ ? $1 : () } @dump;
check(defined $appinfo && $appinfo eq unpack('H*', $perl->PackAppInfoBlock), "application block as Palm::Address wrote it");
my @got = map { [split / /] } grep { /^rec / } @dump;
check(@got == @fixture, "every record read");
for my $i (0..$#fixture) {
    my $r = $perl->{records}[$i];
    my $g = $got[$i] || [];
    my $cat = attr_bits($r) & 0x80 ? 0 : $r->{category};
    check(($g->[2] // -1) == $r->{id}, "record $i: id");
    check(hex($g->[3] // 'ff') == attr_bits($r), "record $i: attributes");
    check(($g->[4] // -1) == $cat, "record $i: category");
    check(($g->[5] // '') eq unpack('H*', $perl->PackRecord($r)), "record $i: bytes");
}

tool('rewrite', $wdir, 'PerlDB');
my $again = Palm::PDB->new;
$again->Load("$dir/PerlDB.pdb");
check($again->{modnum} == $perl->{modnum} + 1, "rewritten file has a new modification number");
check($again->PackAppInfoBlock eq $perl->PackAppInfoBlock, "application block kept");
for my $i (0..$#fixture) {
    my ($a, $b) = ($perl->{records}[$i], $again->{records}[$i]);
    my $same = $b && $a->{id} == $b->{id} && attr_bits($a) == attr_bits($b) &&
        (attr_bits($a) & 0x80 || $a->{category} == $b->{category}) &&
        $perl->PackRecord($a) eq $again->PackRecord($b);
    check($same, "record $i survives a rewrite");
}

print "$passed passed, $failed failed\n";
exit($failed ? 1 : 0);
