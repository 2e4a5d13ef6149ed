#!/usr/bin/perl
# Makes the demo's handheld folder: handheld.ini and an Address Book database with a
# few categories and records, written with Palm::Address (an independent writer).
#   demo-handheld.pl FOLDER USER     makes the folder
#   demo-handheld.pl --show FOLDER   prints its Address Book database
use strict;
use warnings;
use Palm::PDB;
use Palm::Address;

if (@ARGV == 2 && $ARGV[0] eq '--show') {
    show($ARGV[1]);
    exit 0;
}
my ($dir, $user) = @ARGV;
die "usage: demo-handheld.pl FOLDER USER | --show FOLDER\n" unless defined $user;

open(my $ini, '>', "$dir/handheld.ini") or die "handheld.ini: $!\n";
print $ini "[User]\r\nName=$user\r\nUserID=1001\r\nPasswordSet=0\r\nLastSyncPC=0\r\n";
print $ini "LastSyncTime=0\r\n[System]\r\nRomVersion=4.1\r\nProductID=demo-handheld\r\n";
close($ini);

my $pdb = Palm::Address->new;
my @categories = ('Unfiled', 'Business', 'Personal', 'QuickList');
for my $i (0 .. $#categories) {
    $pdb->{appinfo}{categories}[$i]{name} = $categories[$i];
    $pdb->{appinfo}{categories}[$i]{id} = $i;
}
$pdb->{appinfo}{lastUniqueID} = $#categories;

my @people = (
    ['Lee', 'Ann', 'Harbour Supplies', 'Business', '555-0101', 'ann.lee@example.com'],
    ['Moreau', 'Paul', 'Moreau & Sons', 'Business', '555-0102', 'paul@example.com'],
    ['Okafor', 'Grace', '', 'Personal', '555-0103', 'grace@example.org'],
    ['Silva', 'Rui', '', 'QuickList', '555-0104', ''],
);
my %index = map { $categories[$_] => $_ } 0 .. $#categories;
for my $p (@people) {
    my $rec = $pdb->append_Record;
    $rec->{fields}{name} = $p->[0];
    $rec->{fields}{firstName} = $p->[1];
    $rec->{fields}{company} = $p->[2] if $p->[2] ne '';
    $rec->{fields}{phone1} = $p->[4];
    $rec->{fields}{phone5} = $p->[5] if $p->[5] ne '';
    $rec->{category} = $index{$p->[3]};
    $rec->{attributes}{dirty} = 1;
}
$pdb->Write("$dir/AddressDB.pdb");
printf "handheld %s: AddressDB with %d records in the categories %s\n", $user,
    scalar(@people), join(', ', @categories);

sub show {
    my ($folder) = @_;
    my $db = Palm::PDB->new;
    $db->Load("$folder/AddressDB.pdb");
    my @names = map { $_->{name} } @{$db->{appinfo}{categories}};
    printf "AddressDB: %d records\n", scalar(@{$db->{records}});
    for my $rec (@{$db->{records}}) {
        my $f = $rec->{fields};
        my $cat = $names[$rec->{category}] // '';
        printf "  %-10s %s %s%s%s\n", $cat, $f->{firstName} // '', $f->{name} // '',
            defined $f->{company} ? ", $f->{company}" : '',
            $rec->{attributes}{dirty} ? '  (modified)' : '';
    }
}
